/*
 * Runs executions as a sequence of status move, execute request and, after a refusal, a move back.
 * postExecution does this for one appointment and returns the failure as data, which
 * isAlreadyExecutedError and executionFailureText interpret; executeVisitExtras does it for the
 * services added to a visit and turns failures into notices. When the outcome of a request is
 * unknown, neither moves the status back, since that could contradict an execution that was
 * stored.
 */
#include "features/execution/services/execution_requests.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "features/execution/models/execution_composition.h"
#include "features/execution/models/execution_numbers.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString requestsQuoted(const QString& service) { return QStringLiteral("O serviço \"") + service + u'"'; }

QCoro::Task<QJsonObject> requestsExecuteExtra(QJsonObject extra, QString mainService, std::optional<qint64> performer)
{
    const QString id = extra.value(u"id").toString();
    QJsonObject body { { "notes", QString(QStringLiteral("Realizado na mesma sessão de ") + mainService + u'.') } };
    if (performer)
        body.insert("performed_by_user_id", *performer);
    auto load = compositionSupplies(id);
    // Without a usable list the key is left out instead of being sent as an empty array, and the
    // execution still goes ahead.
    if (const std::optional<QJsonArray> supplies = co_await std::move(load))
        body.insert("supplies", *supplies);
    auto post = readProvider(appointmentApiProvider).executeAppointment(id, body);
    co_return co_await std::move(post);
}

// After a failed execution the appointment goes back to `status`; answers whether it did.
QCoro::Task<bool> requestsRestoreStatus(QString id, QString status)
{
    // An error here becomes false instead of being thrown, so the caller can still report the
    // execution failure that led to the move back.
    try {
        auto update = readProvider(appointmentApiProvider).updateAppointment(id, { { "status", status } });
        co_await std::move(update);
        co_return true;
    } catch (...) {
        co_return false;
    }
}

} // namespace

// The error must not be null, since rethrowing a null exception_ptr is undefined. Both the status
// and the message text have to match, so a 422 for another reason is not taken for this one.
bool isAlreadyExecutedError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return failure.status() == 422 && messageFromError(error).contains(QStringLiteral("já foi executado"));
    } catch (...) {
        return false;
    }
}

QCoro::Task<ExecutionPosting> postExecution(
    QString appointmentId, QString status, QJsonObject body, QJsonObject statusExtra)
{
    AppointmentApi& api = readProvider(appointmentApiProvider);
    ExecutionPosting posting;
    // An empty status counts as needing the move. When no move is needed, statusExtra is not sent
    // at all and a refusal has nothing to restore.
    const bool moves = status != u"in_progress" && status != u"completed";
    try {
        if (moves) {
            statusExtra.insert("status", QStringLiteral("in_progress"));
            auto update = api.updateAppointment(appointmentId, statusExtra);
            co_await std::move(update);
        }
    } catch (...) {
        // Returning here keeps the execution from being sent for a visit whose status move did not
        // succeed.
        posting.failure = std::current_exception();
        posting.statusFailed = true;
        co_return posting;
    }
    try {
        auto post = api.executeAppointment(appointmentId, body);
        auto awaitedReply = co_await std::move(post);
        posting.reply = std::move(awaitedReply);
        co_return posting;
    } catch (...) {
        posting.failure = std::current_exception();
    }
    // Only a move made above is undone: a refused visit that came in as "completed" is left as it
    // is, while one that came in with an empty status is set to "scheduled". The restore result
    // goes to leftInProgress, so the original failure is kept.
    if (moves && !isOutcomeUnknown(posting.failure)) {
        auto restore = requestsRestoreStatus(appointmentId, status.isEmpty() ? QStringLiteral("scheduled") : status);
        posting.leftInProgress = !co_await std::move(restore);
    }
    co_return posting;
}

// Meant for a posting that holds a failure, since the error is rethrown to be examined.
QString executionFailureText(const ExecutionPosting& posting)
{
    QString text = isAlreadyExecutedError(posting.failure)
        ? QStringLiteral("Este atendimento já foi executado. O que foi preenchido aqui não foi gravado: copie o que "
                         "precisar antes de fechar.")
        : errorNotice(QStringLiteral("Erro ao executar"), posting.failure);
    if (posting.leftInProgress)
        text += QStringLiteral(" O agendamento ficou \"Em atendimento\": ajuste o status na agenda.");
    return text;
}

QCoro::Task<std::optional<QJsonArray>> compositionSupplies(QString appointmentId)
{
    try {
        auto load = readProvider(appointmentApiProvider).getExecutionComposition(appointmentId);
        const QJsonObject composition = co_await std::move(load);
        QJsonArray entries;
        for (const QJsonObject& supply : executionMapList(composition.value(u"supplies"))) {
            const QJsonValue quantity = supply.value(u"quantity");
            // A missing quantity reads as 0 and drops only its own entry. One that is present but
            // not a number, such as the text "2" or null, discards the whole list, so a partly
            // read plan is not passed on.
            if (!quantity.isUndefined() && !quantity.isDouble())
                co_return std::nullopt;
            if (!supply.value(u"stock_item_id").isString() || quantity.toDouble() <= 0)
                continue;
            entries.append(QJsonObject { { "stock_item_id", supply.value(u"stock_item_id") },
                { "item_name", readText(supply, u"item_name") }, { "quantity", quantity },
                { "unit", readText(supply, u"unit") } });
        }
        co_return entries.isEmpty() ? std::nullopt : std::optional(entries);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<QStringList> executeVisitExtras(
    JsonList extras, QString mainService, QJsonObject professional, std::optional<qint64> performer)
{
    QStringList notices;
    for (const QJsonObject& extra : extras) {
        if (!extra.value(u"id").isString())
            continue;
        const QString id = extra.value(u"id").toString();
        const QString service = readText(extra, u"service");
        // Tells after a failure which request threw: false means the status move, true means a
        // step after it.
        bool started = false;
        std::exception_ptr failure;
        // Each service has its own try block, so one that fails does not keep the following ones
        // from being executed.
        try {
            QJsonObject update = professional;
            update.insert("status", QStringLiteral("in_progress"));
            auto move = readProvider(appointmentApiProvider).updateAppointment(id, update);
            co_await std::move(move);
            started = true;
            auto execute = requestsExecuteExtra(extra, mainService, performer);
            co_await std::move(execute);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure)
            continue;
        if (isOutcomeUnknown(failure)) {
            // It may be stored: moving it back could undo a done service, and a failure would be untrue.
            notices.append(requestsQuoted(service) + QStringLiteral(" ficou sem confirmação: ")
                + ErrorTexts::unconfirmed + QStringLiteral(" Confira o status na agenda."));
            continue;
        }
        // A refused move means the service never reached "in_progress", so it is reported as
        // scheduled. After a refused execution the wording depends on whether the move back
        // worked.
        bool scheduled = !started;
        if (started) {
            auto restore = requestsRestoreStatus(id, QStringLiteral("scheduled"));
            scheduled = co_await std::move(restore);
        }
        notices.append(requestsQuoted(service)
            + (scheduled ? QStringLiteral(" ficou agendado, mas não foi concluído: ")
                         : QStringLiteral(" ficou em atendimento, mas não foi concluído: "))
            + messageFromError(failure));
    }
    co_return notices;
}

} // namespace oravela
