/*
 * Takes a set of appointments through the connected dialogs and keeps the progress that the page's
 * bar shows. `run` first drops those whose activity stays undefined, then hands the rest over
 * together or steps through them one by one; both routes finish by asking the page to reload. A
 * wait can outlast the runner, the page or the walk, so the code tests for that before it goes on.
 * `retryFailed` feeds the failed items back into `run`.
 */
#include "features/agenda/batch/batch_runner.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"
#include "core/utils/plural_text.h"
#include "core/widgets/notices/app_notice.h"
#include "features/agenda/batch/batch_rules.h"

#include <QPointer>
#include <QScopeGuard>

#include <exception>
#include <utility>

namespace oravela {

BatchRunner::BatchRunner(QWidget* page, BatchPageHooks hooks)
    : QObject(page)
    , m_page(page)
    , m_hooks(std::move(hooks))
{
}

QCoro::Task<> BatchRunner::run(JsonList appointments)
{
    // The runner may be destroyed while a dialog is open; this pointer then turns null, and
    // members must not be touched before testing it.
    QPointer<BatchRunner> self(this);
    JsonList kept = batchExecutableAppointments(appointments);
    if (kept.isEmpty())
        co_return;
    JsonList defined = co_await keepDefined(std::move(kept));
    if (!self || defined.isEmpty())
        co_return;
    JsonList procedures = m_hooks.procedures ? m_hooks.procedures() : JsonList();
    // Only two or more appointments with a shared patient go together: three of one patient take
    // this branch, a single one is walked.
    if (defined.size() >= 2 && batchSharedPatientId(defined)) {
        auto services = runServices(std::move(defined), std::move(procedures));
        co_await std::move(services);
        co_return;
    }
    auto walking = walk(std::move(defined), std::move(procedures));
    co_await std::move(walking);
}

QCoro::Task<JsonList> BatchRunner::keepDefined(JsonList appointments)
{
    // A copy kept by the coroutine, so the callable survives the wait even if the runner goes or
    // `setSeams` replaces it.
    const auto keep = m_seams.keepWithDefinedActivity;
    if (keep) {
        auto task = keep(m_page, std::move(appointments));
        JsonList defined = co_await std::move(task);
        co_return defined;
    }
    // Nobody can define a pending activity here, so those appointments cannot be executed.
    JsonList defined;
    for (const QJsonObject& appointment : appointments) {
        // A missing key and a JSON null both mean nothing is pending; a value such as 7 leaves the
        // appointment out.
        if (appointment.value(u"pending_category_id").isNull()
            || appointment.value(u"pending_category_id").isUndefined())
            defined.append(appointment);
    }
    co_return defined;
}

QCoro::Task<> BatchRunner::runServices(JsonList appointments, JsonList procedures)
{
    QPointer<BatchRunner> self(this);
    const auto execute = m_seams.executeServices;
    // Stays empty when no dialog is connected, when it throws or when it answers nothing; the page
    // still reloads, but no notice appears.
    std::optional<int> executed;
    if (execute) {
        try {
            auto task = execute(m_page, std::move(appointments), std::move(procedures));
            executed = co_await std::move(task);
        } catch (...) {
            // That dialog reports its own failures.
        }
    }
    if (!self || !m_page)
        co_return;
    auto reload = reloadPage();
    co_await std::move(reload);
    if (self && m_page && executed && *executed > 0)
        AppNotice::show(m_page,
            countedText(*executed, QStringLiteral("serviço executado"), QStringLiteral("serviços executados"))
                + QStringLiteral(" com sucesso"));
}

QCoro::Task<> BatchRunner::walk(JsonList appointments, JsonList procedures)
{
    QPointer<BatchRunner> self(this);
    // Once a newer walk begins or `close` resets the items, this ticket is no longer current and
    // `mark` ignores it.
    const Walk ticket = m_walk.begin();
    m_walk.succeed(ticket, batchItemsFor(appointments));
    m_currentId.reset();
    emit changed();
    const auto execute = m_seams.executeOne;
    // One index addresses both the appointment and its item on the bar, so `batchItemsFor` has to
    // keep the order of the list.
    for (int index = 0; index < appointments.size(); ++index) {
        if (walkStopped(ticket))
            break;
        mark(ticket, index, BatchItemStatus::running);
        try {
            // Thrown inside the try, so a missing dialog ends up as this item's error like a
            // failed execution.
            if (!execute)
                throw PlainFailure(QStringLiteral("Execução indisponível"));
            auto task = execute(m_page, appointments[index], procedures);
            const bool executed = co_await std::move(task);
            if (!self)
                co_return;
            if (executed)
                mark(ticket, index, BatchItemStatus::success);
            else
                mark(ticket, index, BatchItemStatus::error, QString::fromUtf8("Execução cancelada ou inválida"));
        } catch (...) {
            if (!self)
                co_return;
            mark(ticket, index, BatchItemStatus::error, messageFromError(std::current_exception()));
        }
    }
    // An older walk finishing late must not clear the id that a newer one has set.
    if (m_walk.isCurrent(ticket))
        m_currentId.reset();
    emit changed();
    auto reload = reloadPage();
    co_await std::move(reload);
    if (!self || !m_page || !m_walk.isCurrent(ticket) || !m_walk.hasValue())
        co_return;
    const BatchCounts counts = batchCounts(*m_walk.value());
    // With several items a failure keeps the bar: 1 failed of 3 stays for a retry. A lone failed
    // item is cleared and goes to the notice instead.
    if (counts.failed >= 1 && counts.total > 1)
        co_return;
    m_walk.reset();
    emit changed();
    AppNotice::info(m_page, batchFinishedNotice(counts));
}

QCoro::Task<> BatchRunner::reloadPage()
{
    if (!m_hooks.reload)
        co_return;
    auto task = m_hooks.reload();
    co_await std::move(task);
}

bool BatchRunner::walkStopped(Walk ticket) const { return !m_page || !m_walk.isCurrent(ticket); }

void BatchRunner::mark(Walk ticket, int index, BatchItemStatus status, std::optional<QString> error)
{
    QList<BatchItem>* items = m_walk.edit();
    if (!m_walk.isCurrent(ticket) || !items || index >= items->size())
        return;
    BatchItem& item = (*items)[index];
    item.status = status;
    item.error = std::move(error);
    if (status == BatchItemStatus::running)
        m_currentId = item.id;
    emit changed();
}

QCoro::Task<> BatchRunner::retryFailed()
{
    if (!m_walk.hasValue() || m_retrying)
        co_return;
    const QStringList failed = batchFailedIds(*m_walk.value());
    if (failed.isEmpty())
        co_return;
    QPointer<BatchRunner> self(this);
    m_retrying = true;
    // Clears the flag on every way out, exceptions included; it holds the guarded pointer because
    // the runner may be gone by then.
    const auto retrying = qScopeGuard([self] {
        if (self)
            self->m_retrying = false;
    });
    JsonList again = batchAppointmentsWithIds(m_hooks.appointments ? m_hooks.appointments() : JsonList(), failed);
    for (const QString& id : batchIdsMissingFrom(again, failed)) {
        // The page moved to another day or filter since: read the appointment, so its current status decides.
        try {
            auto read = readProvider(appointmentApiProvider).getAppointment(id);
            const QJsonObject body = co_await std::move(read);
            if (!self)
                co_return;
            again.append(body.value(u"appointment").toObject());
        } catch (...) {
            // Unreadable now: it stays on the bar as failed.
            if (!self)
                co_return;
        }
    }
    // If nothing could be gathered, `run` returns at once and the failed items stay as they are.
    auto task = run(std::move(again));
    co_await std::move(task);
}

void BatchRunner::close()
{
    // The walk under way stops after the dialog it waits on.
    m_walk.reset();
    emit changed();
}

} // namespace oravela

#include "moc_batch_runner.cpp"
