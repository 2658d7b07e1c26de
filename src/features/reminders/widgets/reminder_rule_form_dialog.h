#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "features/reminders/models/reminder_rule_draft.h"

#include <QJsonObject>
#include <QPointer>

#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class AppSwitch;
class AppTimeField;
class FollowUpAttemptsEditor;
class SaveAction;

// Creates or edits one reminder rule: when it leaves, from which number, to whom, the message, the link,
// the reply handling with its follow-ups and the staff tasks. An edit writes back only the keys that
// changed.
class ReminderRuleFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("reminderRuleForm");

    ReminderRuleFormDialog(QWidget* context, std::optional<QJsonObject> rule);

    // The values as typed, read the way a save reads them.
    ReminderRuleDraft draft() const;
    // Set once a save's answer was lost: the rule may be stored though the form stayed open.
    std::shared_ptr<const bool> answerLost() const;
    void save();

private:
    void buildBasics();
    void buildResponse();
    // A response card's title, mark and tone.
    struct ResponseCardLook
    {
        QString title;
        QStringView icon;
        BadgeTone tone;
    };
    QWidget* responseCard(const ResponseCardLook& look, bool* on, QString* taskTitle, std::optional<qint64>* user);
    void openAdvance();
    void loadOptions();
    // The WhatsApp configuration over the form; its numbers are read again once it closes.
    void manageWhatsApp();
    void applyOptions(JsonList instances, bool instancesLoaded, JsonList members);
    void refresh();
    void updateConsultaNotice();
    void refreshTexts(bool smartSupported);
    void buildProfessionals();
    void redrawProfessionals();
    // The menu's ticks as the selection stands.
    void tickProfessionals(QMenu* menu) const;
    QJsonObject openedBody() const;

    std::optional<QJsonObject> m_rule;
    ReminderRuleDraft m_draft;
    // The body the form would have sent as it opened: an edit sends what differs from it.
    QJsonObject m_opened;
    // Only the newest reading of the numbers and members is shown: one read before the WhatsApp settings
    // changed may answer after the one read since.
    int m_optionsReading = 0;
    JsonList m_members;
    QPlainTextEdit* m_name;
    QLineEdit* m_trigger;
    AppSelectField* m_unit;
    AppTimeField* m_time;
    QPushButton* m_advance = nullptr;
    QWidget* m_professionalsRow = nullptr;
    QPushButton* m_professionals = nullptr;
    AppSelectField* m_instance;
    AppSelectField* m_recipient;
    AppSwitch* m_link;
    QPushButton* m_messageVariables = nullptr;
    QPlainTextEdit* m_message;
    QLabel* m_consultaNotice = nullptr;
    QWidget* m_consultaBox = nullptr;
    AppSwitch* m_changesStatus;
    AppSwitch* m_onePerDay;
    AppSwitch* m_smart;
    AppSwitch* m_mergeDay = nullptr;
    QWidget* m_mergeRow = nullptr;
    QLabel* m_groupNote = nullptr;
    QLabel* m_responseTitle = nullptr;
    QLabel* m_responseNote = nullptr;
    QLabel* m_changesNote = nullptr;
    QLabel* m_onePerDayNote = nullptr;
    QLabel* m_smartNote;
    FollowUpAttemptsEditor* m_followUps;
    QWidget* m_responseCards;
    QPushButton* m_cancel;
    QPushButton* m_submit;
    SaveAction* m_saveAction;
};

// Opens the form for `rule` (none: a new rule); says whether it saved, or was left after a lost answer.
QCoro::Task<FormDialogEnd> showReminderRuleForm(QPointer<QWidget> context, std::optional<QJsonObject> rule);

} // namespace oravela
