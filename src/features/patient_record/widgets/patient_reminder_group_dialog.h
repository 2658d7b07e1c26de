#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "features/patient_record/models/reminder_group_rules.h"

#include <optional>

class QPushButton;
class QScrollArea;

namespace oravela {

class AppDialogTitle;
class AppSelectField;
class SaveAction;

// The patient's linked WhatsApp conversations and the one group that gets the patient's automatic
// reminders. Answers true when it wrote anything (a save, or an unlink before leaving).
class PatientReminderGroupDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("patientReminderGroup");

    PatientReminderGroupDialog(QWidget* context, QString patientId, QString patientName);

    static QCoro::Task<bool> show(QWidget* context, QString patientId, QString patientName);

    bool loading() const { return m_loading; }
    bool saving() const;

    void load();

private:
    void redraw();
    QWidget* buildContent();
    void addLinkedSection(QWidget* content);
    void addGroupSection(QWidget* content);
    void redrawActions();
    void save();
    void unlink(const QString& conversationId);
    void openConversation(const QString& conversationId);
    bool canSave() const;

    QString m_patientId;
    QString m_patientName;
    ReminderGroupState m_state;
    std::optional<QString> m_selectedId;
    bool m_loading = true;
    bool m_changed = false;
    std::optional<QString> m_unlinkingId;
    std::optional<QString> m_loadError;
    std::optional<QString> m_actionError;
    // The unlink told in m_actionError may have been done: its answer was lost.
    bool m_actionUnknown = false;
    AppDialogTitle* m_title = nullptr;
    QScrollArea* m_scroll = nullptr;
    AppSelectField* m_select = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    SaveAction* m_saveAction = nullptr;
};

} // namespace oravela
