/*
 * Finishes an appointment without the execution form: the composition is loaded, the caller's
 * confirm callback decides whether to go on, and a body built from the saved draft and the planned
 * supplies goes to postExecution. The composition is read first because its procedure can ask for
 * a plain status change, which skips both the question and the body. When the posting fails, its
 * failure and statusFailed flag decide between ending the visit with a status change and
 * rethrowing.
 */
#include "features/execution/quick_completion.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/request_failure.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "features/execution/services/execution_requests.h"

#include <QJsonArray>

namespace oravela {

namespace {

// Leaves the key out of the body when the trimmed draft text is empty, so a blank note is not sent
// as an empty string.
void quickInsertTrimmed(QJsonObject& body, const char* key, const QJsonObject& draft, QStringView draftKey)
{
    if (const QString text = readText(draft, draftKey).trimmed(); !text.isEmpty())
        body.insert(QLatin1String(key), text);
}

// A number typed in the draft wins over the planned quantity, even when it is 0: planned 2 with
// drafted 0 drops the entry, planned 2 with nothing drafted sends 2. An entry with neither number
// counts as 0 and is dropped.
QJsonArray quickSupplies(const QJsonObject& composition, const QJsonObject& quantities)
{
    QJsonArray supplies;
    for (const QJsonValue& value : composition.value(u"supplies").toArray()) {
        const QJsonObject supply = value.toObject();
        const std::optional<QString> itemId = jsonIdAsString(supply.value(u"stock_item_id"));
        if (!value.isObject() || !itemId)
            continue;
        const QJsonValue drafted = quantities.value(*itemId);
        const QJsonValue own = supply.value(u"quantity");
        const double quantity = drafted.isDouble() ? drafted.toDouble() : (own.isDouble() ? own.toDouble() : 0.0);
        if (quantity <= 0)
            continue;
        // The id goes out in the JSON type it came in; its text form above serves only to look up
        // the drafted quantity, as JSON object keys are strings.
        supplies.append(QJsonObject { { "stock_item_id", supply.value(u"stock_item_id") },
            { "item_name", readText(supply, u"item_name") }, { "quantity", quantity },
            { "unit", readText(supply, u"unit") } });
    }
    return supplies;
}

QCoro::Task<> quickSetStatus(QString id, QString status)
{
    auto update = readProvider(appointmentApiProvider).updateAppointment(id, QJsonObject { { "status", status } });
    co_await std::move(update);
}

bool quickRefusedForRight(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return failure.status() == 403;
    } catch (...) {
        return false;
    }
}

} // namespace

QJsonObject quickExecutionPayload(const QJsonObject& composition)
{
    const QJsonObject draft = readMap(readMap(composition, u"execution_draft"), u"payload");
    QJsonObject body;
    quickInsertTrimmed(body, "notes", draft, u"notes");
    quickInsertTrimmed(body, "triage_notes", draft, u"triage");
    quickInsertTrimmed(body, "evolution_notes", draft, u"evolution");
    const QJsonValue dose = draft.value(u"dosage_amount");
    // Unit and justification travel only with a positive dose. The unit is then sent even when
    // blank, while a blank justification is left out.
    if (dose.isDouble() && dose.toDouble() > 0) {
        body.insert("dosage_amount", dose.toDouble());
        body.insert("dosage_unit", readText(draft, u"dosage_unit").trimmed());
        quickInsertTrimmed(body, "dosage_justification", draft, u"dosage_justification");
    }
    body.insert("supplies", quickSupplies(composition, readMap(draft, u"quantities")));
    return body;
}

QCoro::Task<std::optional<QString>> completeWithGuide(
    QJsonObject appointment, std::function<QCoro::Task<bool>()> confirm)
{
    const QString id = jsonIdAsString(appointment.value(u"id")).value_or(QString());
    AppointmentApi& api = readProvider(appointmentApiProvider);
    auto load = api.getExecutionComposition(id);
    const QJsonObject composition = co_await std::move(load);
    const QString completed = QStringLiteral("completed");
    if (readText(readMap(composition, u"procedure"), u"post_booking_action") == u"open_record") {
        auto mark = quickSetStatus(id, completed);
        co_await std::move(mark);
        co_return QStringLiteral("Atendimento marcado como realizado");
    }
    auto ask = confirm();
    const bool confirmed = co_await std::move(ask);
    if (!confirmed)
        co_return std::nullopt;
    // The appointment's own status tells postExecution whether a move to "in_progress" is needed
    // and what to put back if the execution is refused.
    auto post = postExecution(id, readText(appointment, u"status"), quickExecutionPayload(composition), {});
    const ExecutionPosting posting = co_await std::move(post);
    if (!posting.failure)
        co_return QStringLiteral("Realizado: a guia de execução foi lançada");
    // Only a refused execution falls back; a refused status change reaches the caller as it is.
    const bool executedBefore = !posting.statusFailed && isAlreadyExecutedError(posting.failure);
    // A failed status move is rethrown whatever its error looks like, because no execution was
    // sent in that case.
    if (posting.statusFailed || (!executedBefore && !quickRefusedForRight(posting.failure)))
        std::rethrow_exception(posting.failure);
    // Without the right to execute the visit still ends done; the service checks the status change itself.
    auto mark = quickSetStatus(id, completed);
    // For an execution already stored, a "scheduled" visit goes to "in_progress", gets the 422, is
    // put back to "scheduled" and only here becomes "completed". An error from this call goes to
    // the caller, so no success text is returned.
    co_await std::move(mark);
    co_return executedBefore
        ? QStringLiteral("Atendimento marcado como realizado (a execução já estava no prontuário)")
        : QStringLiteral("Atendimento marcado como realizado (sem a guia: falta a permissão Executar agendamentos)");
}

QCoro::Task<bool> confirmQuickCompletion(QWidget* context)
{
    auto ask = confirmAction(context,
        { QStringLiteral("Marcar como realizado?"),
            QStringLiteral("A guia de execução sai sozinha: baixa o estoque padrão da atividade, conta a sessão do "
                           "plano e lança em Procedimentos no prontuário.\n\nSai sem triagem e sem evolução, a menos "
                           "que já exista rascunho salvo. Para preencher, use Executar serviço."),
            QStringLiteral("Marcar realizado"), QStringLiteral("Voltar") });
    co_return co_await std::move(ask);
}

} // namespace oravela
