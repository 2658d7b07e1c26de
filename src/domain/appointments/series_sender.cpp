/*
 * Sends the requests of a booking one after another and remembers how far it got, so that a
 * repeated save goes on instead of booking twice. saveBooking first decides whether the payload
 * resumes the series held in the shared BookingSave; only a new booking goes through the slot
 * question and is cut into a series. Whatever the sending throws is then turned into a message
 * built from the series' counts, while the state stays ready for the next attempt.
 */
#include "domain/appointments/series_sender.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"

#include <utility>

namespace oravela {

namespace {

// The form asks again about a slot the first attempt already filled, so the override marks may differ
// between two sends of one booking; the request answered is the booking's own.
bool senderSameBooking(QJsonObject sent, QJsonObject again)
{
    // Both parameters are copies, so the marks dropped for the comparison stay in the caller's
    // payload and in the series.
    for (const char* key : { "confirmed_warnings", "ignore_conflicts", "appointment_request_id" }) {
        sent.remove(QLatin1String(key));
        again.remove(QLatin1String(key));
    }
    return sent == again;
}

bool senderResumes(const BookingSave& state, const QJsonObject& payload)
{
    const std::shared_ptr<AppointmentSeries>& earlier = state.series;
    // Resuming needs a trace on the service: a recorded appointment or a lost answer. After a
    // plain failure of the very first request there is neither, so the next save starts over, slot
    // question included.
    return earlier && (earlier->sentCount() > 0 || state.answerLost) && !earlier->finished()
        && senderSameBooking(earlier->source(), payload);
}

} // namespace

QCoro::Task<std::optional<QString>> sendAppointmentSeries(std::shared_ptr<AppointmentSeries> series)
{
    while (!series->finished()) {
        const QJsonObject request = series->nextRequest();
        auto task = readProvider(appointmentApiProvider).createAppointment(request, series->nextRequestKey());
        const QJsonObject reply = co_await std::move(task);
        // Reached only with a reply in hand: when the await throws, the series still stands at the
        // request that failed, which is where the next call goes on.
        series->recordCreated(reply);
    }
    co_return series->firstCreatedId();
}

QCoro::Task<std::optional<QString>> createAdditionalServices(QJsonObject payload, AppointmentSeriesCatalog catalog)
{
    // This series lives only as long as the call; calling again builds a new one rather than
    // resuming.
    auto series = std::make_shared<AppointmentSeries>(additionalServicesSeries(std::move(payload), catalog));
    auto task = sendAppointmentSeries(series);
    co_return co_await std::move(task);
}

QString partialSeriesMessage(const AppointmentSeries& series, std::exception_ptr error)
{
    // A lost answer is told apart first, because the request in doubt may be stored: with 2 of 5
    // recorded, the text confirms 2 and names the 3rd as uncertain.
    if (isOutcomeUnknown(error)) {
        if (series.requestCount() == 1)
            return QString::fromUtf8("Não foi possível confirmar se o agendamento foi criado: a resposta do servidor "
                                     "não chegou. Clique em Agendar de novo: ele não será criado em dobro.");
        return QString::fromUtf8("%1 de %2 agendamentos estão confirmados e já aparecem na agenda; o %3º pode ter "
                                 "sido criado, mas a resposta do servidor não chegou. Clique em Agendar de novo "
                                 "para concluir: nenhum será criado em dobro.")
            .arg(series.sentCount())
            .arg(series.requestCount())
            .arg(series.sentCount() + 1);
    }
    const QString reason = messageFromError(error);
    if (series.sentCount() == 0)
        return reason;
    // The reason is filled in last: a "%1" inside it would otherwise be replaced by a later arg().
    return QString::fromUtf8("%1 de %2 agendamentos foram criados e já aparecem na agenda; os demais não (%3). "
                             "Clique em Agendar de novo para criar só os que faltam.")
        .arg(series.sentCount())
        .arg(series.requestCount())
        .arg(reason);
}

QCoro::Task<BookingOutcome> saveBooking(std::shared_ptr<BookingSave> state, QJsonObject payload, BookingSaveHooks hooks)
{
    if (!senderResumes(*state, payload)) {
        if (hooks.ask) {
            auto check = confirmSlotBeforeSave(payload, std::nullopt, hooks.ask);
            std::optional<QJsonObject> checked = co_await std::move(check);
            // Going back leaves the state untouched, an earlier series included.
            if (!checked)
                co_return BookingOutcome::declined;
            // The series must be cut from the checked payload, since that one carries the accepted
            // warnings and the override.
            payload = std::move(*checked);
        }
        state->series = std::make_shared<AppointmentSeries>(state->requestId
                ? waitingListSeries(std::move(payload), *state->requestId, state->catalog)
                : bookingSeries(std::move(payload), state->catalog));
    }
    // Held locally so the counts read after the await belong to the series that was sent, even if
    // the state is given another one meanwhile.
    const std::shared_ptr<AppointmentSeries> series = state->series;
    std::exception_ptr failure;
    try {
        auto send = sendAppointmentSeries(series);
        auto awaitedCreatedId = co_await std::move(send);
        state->createdId = std::move(awaitedCreatedId);
    } catch (...) {
        failure = std::current_exception();
    }
    // Set anew on each attempt, so a success or a clear refusal also ends an earlier doubt.
    state->answerLost = failure && isOutcomeUnknown(failure);
    if (!failure)
        co_return BookingOutcome::sent;
    // What was created before the failure stays on the service: show it rather than hide it.
    if ((series->sentCount() > 0 || state->answerLost) && hooks.partlySent)
        hooks.partlySent();
    // A lost answer stays an unknown outcome for the dialog, which says so in the words of every save; a
    // series adds how many of it are stored.
    if (state->answerLost && series->requestCount() == 1)
        std::rethrow_exception(failure);
    if (state->answerLost)
        throw PartlyUnconfirmedWrite(partialSeriesMessage(*series, failure));
    throw PlainFailure(partialSeriesMessage(*series, failure));
}

} // namespace oravela
