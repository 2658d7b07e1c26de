#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "domain/appointments/plan_week_series.h"
#include "features/appointment_form/plan/schedule_plan_visit.h"

#include <QList>
#include <QTime>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace oravela {

class AppSelectField;
class AppTimeField;
class BusyButtonIcon;
class SchedulePlanWeekRow;

// Whose plan is scheduled, and the form's choices to start from.
struct SchedulePlanRequest
{
    QString patientId {};
    QString planId {};
    std::optional<QString> planTitle {};
    std::optional<QString> initialProfessionalName {};
    std::optional<QString> initialRoom {};
    std::optional<QTime> initialTime {};
};

// Turns the rest of a plan's protocol into appointments, one week at a time, with each week's slot checked.
// Its parts carry object names ("schedulePlanProfessional", "schedulePlanRoom", "schedulePlanConfirm", ...).
class SchedulePlanDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("schedule_plan");

    SchedulePlanDialog(QWidget* context, SchedulePlanRequest request);

    // True once every ticked week was created (or "Fechar" after some were).
    static QCoro::Task<bool> show(QWidget* context, SchedulePlanRequest request);

private:
    QCoro::Task<> load();
    void showLoaded();
    void showMessage(const QString& text);
    void buildControls();
    void buildRows();
    void refreshRows();
    // A week booked, or one whose answer was lost and may be stored: the opener reads the plan again.
    bool mayHaveBooked() const;
    void check(int index);
    void checkAll();
    QCoro::Task<> pickDate(int index);
    QCoro::Task<> submit();
    QCoro::Task<bool> postVisit(int index, PlanWeekBooking booking);
    std::optional<qint64> professionalNumber() const;
    std::optional<QString> roomId() const;

    SchedulePlanRequest m_request;
    QJsonObject m_proposal;
    JsonList m_professionals;
    JsonList m_rooms;
    QList<SchedulePlanVisit> m_visits;
    std::optional<QString> m_professionalId;
    std::optional<QString> m_roomName;
    std::optional<int> m_weekdayChoice;
    QString m_defaultTimeText;
    bool m_submitting = false;
    bool m_anyCreated = false;

    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    AppSelectField* m_professional = nullptr;
    AppSelectField* m_room = nullptr;
    AppSelectField* m_weekday = nullptr;
    AppTimeField* m_defaultTime = nullptr;
    QList<SchedulePlanWeekRow*> m_rows;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_confirm = nullptr;
    BusyButtonIcon* m_confirmBusy = nullptr;
};

} // namespace oravela
