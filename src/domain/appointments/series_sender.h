#pragma once

#include "domain/appointments/appointment_series.h"
#include "domain/appointments/booking_series.h"
#include "domain/appointments/slot_question.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace oravela {

// Sends what is left of `series`, one request at a time; a failure keeps the progress and rethrows, so the
// same series sent again goes on with the request that failed. Answers the id of its first appointment.
QCoro::Task<std::optional<QString>> sendAppointmentSeries(std::shared_ptr<AppointmentSeries> series);
// The activities added to a stored visit, sent at once.
QCoro::Task<std::optional<QString>> createAdditionalServices(QJsonObject payload, AppointmentSeriesCatalog catalog);

// "N de M agendamentos foram criados ..." once some of a series were created before `error`; else the
// reason alone.
QString partialSeriesMessage(const AppointmentSeries& series, std::exception_ptr error);

// The bookings of one open form: a booking sent again after a failure goes on where the last attempt
// stopped instead of starting a second series.
struct BookingSave
{
    AppointmentSeriesCatalog catalog {};
    // The patient's request the booking answers (the waiting list, or a time asked for in the app).
    std::optional<QString> requestId {};
    std::shared_ptr<AppointmentSeries> series {};
    std::optional<QString> createdId {};
    // The last attempt lost the answer of a request: the next one sends it again under its own key.
    bool answerLost = false;
};

// What a booking save asks of the screen it runs for.
struct BookingSaveHooks
{
    // Puts the slot question to the user; without one nobody is asked and the booking goes out.
    SlotAsker ask {};
    // Some appointments were stored before a failure: the screen shows them at once.
    std::function<void()> partlySent {};
};

enum class BookingOutcome { sent, declined };

// Checks the slot (unless the booking resumes one stopped half-way), cuts the payload into its series (a
// waiting-list series when it answers a request) and sends what is left. A failure throws PlainFailure with what was
// and was not created; `state` keeps the progress for the next attempt.
QCoro::Task<BookingOutcome> saveBooking(
    std::shared_ptr<BookingSave> state, QJsonObject payload, BookingSaveHooks hooks);

} // namespace oravela
