#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>

class QComboBox;
class QPushButton;

namespace oravela {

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
    QComboBox* tagChoice() const { return m_tag; }
    TeamNoteColorPicker* colorPicker() const { return m_colors; }

private:
    void save();

    QString m_patientId;
    QJsonObject m_note;
    std::unique_ptr<RichTextController> m_controller;
    RichTextEditor* m_editor = nullptr;
    QComboBox* m_tag = nullptr;
    TeamNoteColorPicker* m_colors = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// True once the note was saved.
QCoro::Task<bool> showTeamNoteEditDialog(QWidget* context, QString patientId, QJsonObject note, JsonList tags);

// A tag choice: "Sem tag" and the note tags, their ids as data.
QComboBox* makeTeamNoteTagChoice(const JsonList& tags, QWidget* parent);

} // namespace oravela
