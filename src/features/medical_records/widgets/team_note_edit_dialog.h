#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPushButton;

namespace oravela {

class AppSelectField;
class RichTextController;
class RichTextEditor;
class SaveAction;
class TeamNoteColorPicker;

// Edits one staff note: its text, tag and colour. The change is sent from the dialog, which stays open
// with what was typed when the service refuses it.
class TeamNoteEditDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("team_note_edit");

    TeamNoteEditDialog(QWidget* context, QString patientId, QJsonObject note, JsonList tags);
    ~TeamNoteEditDialog() override;

    RichTextEditor* editor() const { return m_editor; }
    // Shown only while there is a tag to choose.
    AppSelectField* tagChoice() const { return m_tag; }
    TeamNoteColorPicker* colorPicker() const { return m_colors; }
    // The note tags as they are now (after they were managed); a chosen tag that went away is dropped.
    void setTags(const JsonList& tags);

    // Set once a save's answer was lost: the note may hold the change even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;

private:
    void save();

    QString m_patientId;
    QJsonObject m_note;
    std::optional<QString> m_tagId;
    std::unique_ptr<RichTextController> m_controller;
    RichTextEditor* m_editor = nullptr;
    AppSelectField* m_tag = nullptr;
    TeamNoteColorPicker* m_colors = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// Runs the dialog: saved, or unconfirmed when it was left after a save whose answer was lost.
QCoro::Task<FormDialogEnd> runTeamNoteEditDialog(TeamNoteEditDialog* dialog);

} // namespace oravela
