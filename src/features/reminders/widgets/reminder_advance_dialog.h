#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/reminders/models/reminder_advance.h"

#include <QPointer>

class QCheckBox;
class QLabel;

namespace oravela {

class AppSwitch;

// "Ajustes de antecedência": whether a rule's messages move away from weekends and holidays. Without a
// send time the choices show but cannot change. The clinic's holiday list opens from here.
class ReminderAdvanceDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("reminderAdvance");

    ReminderAdvanceDialog(QWidget* context, const ReminderAdvanceOptions& options, bool hasSendTime);

    void apply();

private:
    void redraw();

    ReminderAdvanceChoice m_choice;
    AppSwitch* m_weekend;
    AppSwitch* m_eve;
    AppSwitch* m_holidays;
    QCheckBox* m_national;
    QCheckBox* m_clinic;
    QWidget* m_eveRow;
    QLabel* m_holidaysNote = nullptr;
    QWidget* m_kinds;
};

// The new choices, or nothing when cancelled.
QCoro::Task<std::optional<ReminderAdvanceOptions>> showReminderAdvanceDialog(
    QPointer<QWidget> context, ReminderAdvanceOptions options, bool hasSendTime);

} // namespace oravela
