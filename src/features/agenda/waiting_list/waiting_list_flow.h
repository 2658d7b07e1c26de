#pragma once

#include "core/json/json_read.h"
#include "domain/appointments/agenda_reference_data.h"
#include "features/appointment_form/appointment_form_dialog.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace oravela {

// What the waiting list reads from and asks of its page.
struct WaitingListHooks
{
    std::function<AgendaReferenceData()> reference {};
    std::function<QCoro::Task<>()> reload {};
    // What the page's form of a new appointment opens with (its catalogues read again while missing, its slot
    // length); without it the form gets `reference` alone.
    std::function<QCoro::Task<AppointmentFormInputs>()> formBase {};
};

// The two ends of the clinic's waiting list on the agenda: putting an appointment's patient on it, and
// offering a cancelled appointment's slot to the patients on it. A child of its page, so the page being
// gone ends every step quietly.
class WaitingListFlow final : public QObject
{
    Q_OBJECT

public:
    WaitingListFlow(QWidget* page, WaitingListHooks hooks);

    // Sends the booking of a freed slot; without one, a single appointment is created.
    void setSave(AppointmentSave save) { m_save = std::move(save); }

    QCoro::Task<> addToWaitlist(QJsonObject appointment);
    // False when nothing was offered: the slot is past, or nobody else waits.
    QCoro::Task<bool> offerFreedSlot(QJsonObject cancelled);
    // The page opened to offer the slot of appointment `appointmentId`.
    QCoro::Task<> offerSlotOf(QString appointmentId);

private:
    QCoro::Task<> book(QJsonObject cancelled, QDateTime slot, QJsonObject request);
    QCoro::Task<AppointmentFormInputs> formBase() const;
    static void placeOnFreedSlot(
        AppointmentFormInputs& inputs, const QJsonObject& cancelled, const QDateTime& slot, const QJsonObject& request);
    AppointmentSave linkedSave(const QString& requestId) const;

    QPointer<QWidget> m_page;
    WaitingListHooks m_hooks;
    AppointmentSave m_save;
};

} // namespace oravela
