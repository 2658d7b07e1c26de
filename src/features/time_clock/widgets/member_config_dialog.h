#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "features/time_clock/models/member_config_form.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

class QLineEdit;
class QPushButton;

namespace oravela {

class AppSelectField;
class AppSwitch;
class AppSwitchRow;
class SaveAction;

// "Ponto — <name>": how one member takes part in the time clock (participation, selfie, position and the
// rule outside the clinic's places, face check, reminder, tolerance, kiosk PIN, PIS), saved in one request.
// It leads to the member's schedule and to a new face enrolment, both stored at once: whatever way the
// dialog is then closed, it answers that something changed.
class MemberConfigDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("time_clock_member_config");

    MemberConfigDialog(QWidget* context, QJsonObject member);

    const MemberConfigForm& form() const { return m_form; }
    bool changed() const { return m_changed; }
    AppSwitch* switchTitled(const QString& title) const;
    AppSelectField* policyField() const { return m_policy; }
    QLineEdit* toleranceField() const { return m_tolerance; }
    QLineEdit* pinField() const { return m_pin; }
    QLineEdit* pisField() const { return m_pis; }
    QPushButton* faceResetButton() const { return m_faceReset; }
    QPushButton* scheduleButton() const { return m_schedule; }

    void reject() override;

    // A write whose answer was lost (the form's save, the schedule's, the face reset): something may be
    // stored though nothing was confirmed.
    bool mayHaveSaved() const;

private:
    AppSwitchRow* addSwitch(const QString& title, const QString& subtitle, bool on, bool fullRow);
    QLineEdit* addNumberField(const QString& key, const QString& label, int maxLength);
    void addFields();
    void addValidators();
    void redraw();
    void save();
    QCoro::Task<> editJornada();
    QCoro::Task<> resetFace();
    void setBusy(bool busy);

    QJsonObject m_member;
    qint64 m_userId;
    MemberConfigForm m_form;
    bool m_changed = false;
    // Lost answers of the writes besides the form's own save.
    bool m_mayHaveSaved = false;
    bool m_busy = false;
    bool m_participationTouched = false;
    bool m_toleranceTouched = false;
    QList<AppSwitchRow*> m_switches;
    AppSwitchRow* m_location = nullptr;
    AppSelectField* m_policy = nullptr;
    QLineEdit* m_tolerance = nullptr;
    QLineEdit* m_pin = nullptr;
    QLineEdit* m_pis = nullptr;
    QPushButton* m_faceReset = nullptr;
    QPushButton* m_schedule = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_saveButton = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// Opens the dialog for one member record of the settings list; true when the member's setting, schedule or
// face enrolment changed while it was open (the caller reads the list again).
QCoro::Task<FormDialogEnd> showMemberConfigDialog(QWidget* context, QJsonObject member);

} // namespace oravela
