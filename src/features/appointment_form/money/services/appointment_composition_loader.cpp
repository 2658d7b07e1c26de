/*
 * Reads the supplies of the main activity and of the further activities into the shared money
 * state, and emits changed() as loads start and end. The main load and the row loads run side by
 * side. Main requests carry a ticket, so only the latest answer counts; rows go one after another,
 * with m_rowLoadingKey as the gate. An answer does not replace a list the user touched, except a
 * main list begun before any activity was chosen, which is joined to it. State and context are
 * held by reference and must outlive the loader.
 */
#include "features/appointment_form/money/services/appointment_composition_loader.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/error_texts.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/stock/stock_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "features/appointment_form/money/models/plan_linked_rows.h"

#include <QPointer>

#include <algorithm>

namespace oravela {

AppointmentCompositionLoader::AppointmentCompositionLoader(
    AppointmentMoneyState& state, const AppointmentMoneyContext& context, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_context(context)
{
}

void AppointmentCompositionLoader::setPlanNextSupplies(std::function<std::optional<SupplyList>()> planNextSupplies)
{
    m_planNextSupplies = std::move(planNextSupplies);
}

void AppointmentCompositionLoader::loadMain(bool retry)
{
    // Adjusted supplies are the user's: never overwritten by a reload.
    if (m_state.main.touched && !m_mainBeforeActivity)
        return;
    const std::optional<QString> procedureId = mainProcedureId();
    const std::optional<QString> editingId
        = m_context.editing ? jsonIdAsString(m_context.editing->value("id")) : std::nullopt;
    if (!procedureId && !editingId) {
        // An answer still on its way is for an activity no longer chosen.
        ++m_mainTicket;
        // What was put in with no activity yet stays, for the activity chosen later to join.
        if (!m_state.main.touched)
            m_state.main = {};
        // Lets a later loadMain pass the touched check above, so a list begun by hand can still
        // receive its activity's supplies.
        m_mainBeforeActivity = true;
        m_mainProcedureId.reset();
        m_mainStatus = CompositionLoad::loaded;
        Q_EMIT changed();
        return;
    }
    // A new booking also follows the linked plan session's own supplies.
    const bool samePlanSession = editingId || planNextSupplies() == m_mainPlanNext;
    // With "7" loaded and the plan supplies unchanged, another call for "7" stops below, while "9"
    // starts a new request.
    const bool current = m_mainProcedureId == procedureId && samePlanSession;
    if (current && (m_mainStatus == CompositionLoad::loading || m_mainStatus == CompositionLoad::loaded))
        return;
    // An ordinary call does not repeat a failure, but another activity is not current and loads
    // without retry.
    if (current && m_mainStatus == CompositionLoad::failed && !retry)
        return;
    m_mainStatus = CompositionLoad::loading;
    m_mainError.clear();
    m_mainProcedureId = procedureId;
    // If ticket 1 is still out when ticket 2 is issued, both callbacks of request 1 find a
    // mismatch and do nothing.
    const quint64 ticket = ++m_mainTicket;
    Q_EMIT changed();
    const auto failed = [this, ticket](std::exception_ptr error) {
        if (ticket != m_mainTicket)
            return;
        m_mainStatus = CompositionLoad::failed;
        m_mainError = messageFromError(error);
        Q_EMIT changed();
    };
    if (editingId) {
        whileAlive(
            this, readProvider(appointmentApiProvider).getExecutionComposition(*editingId),
            [this, ticket, procedureId](const QJsonObject& body) {
                if (ticket == m_mainTicket)
                    finishMain(procedureId, readList(body, u"supplies"));
            },
            failed);
        return;
    }
    whileAlive(
        this, readProvider(procedureCatalogApiProvider).getProcedureSupplies(*procedureId),
        [this, ticket, procedureId](const JsonList& supplies) {
            if (ticket == m_mainTicket)
                finishMain(procedureId, supplies);
        },
        failed);
}

void AppointmentCompositionLoader::followMainActivity()
{
    // After a failed join the ids are equal, so this does not ask again; that takes
    // loadMain(true).
    if (m_mainBeforeActivity && m_state.main.touched && mainProcedureId() != m_mainProcedureId)
        loadMain();
}

bool AppointmentCompositionLoader::mainJoinWaiting() const
{
    return m_mainBeforeActivity && m_state.main.touched && m_mainStatus != CompositionLoad::loaded;
}

void AppointmentCompositionLoader::finishMain(const std::optional<QString>& procedureId, const JsonList& supplies)
{
    // A list the user already adjusted stays theirs; one adjusted before there was an activity keeps what
    // it holds after the activity's own supplies.
    if (!m_state.main.touched || m_mainBeforeActivity) {
        // Copied before current is overwritten below, because the entries put in by hand are added
        // back from it.
        const SupplyComposition before = m_state.main;
        m_state.main.current = supplyEntriesFromJson(supplies);
        // Base is taken before the plan's supplies and the user's own are merged, so it holds the
        // activity's list alone.
        m_state.main.base = m_state.main.current;
        const std::optional<SupplyList> plan = m_context.editing ? std::nullopt : planNextSupplies();
        m_mainPlanNext = plan;
        if (plan)
            m_state.main.current = mergePlanNextComposition(m_state.main.current, *plan);
        if (before.touched)
            joinSupplies(before.current);
    }
    // From here on a touched list stops loadMain at its first check.
    m_mainBeforeActivity = false;
    m_mainProcedureId = procedureId;
    m_mainStatus = CompositionLoad::loaded;
    Q_EMIT changed();
}

void AppointmentCompositionLoader::joinSupplies(const SupplyList& added)
{
    for (const SupplyEntry& entry : added) {
        // Entries with a quantity of zero or less add nothing to the joined list.
        if (entry.quantity > 0)
            bumpPlanSupply(m_state.main, entry, entry.quantity);
    }
}

std::optional<QString> AppointmentCompositionLoader::mainProcedureId() const
{
    return m_context.mainProcedureId ? m_context.mainProcedureId() : std::nullopt;
}

std::optional<SupplyList> AppointmentCompositionLoader::planNextSupplies() const
{
    return m_planNextSupplies ? m_planNextSupplies() : std::nullopt;
}

bool AppointmentCompositionLoader::rowNeedsLoad(const AdditionalService& row) const
{
    // An untouched list is read again only when it was loaded for another activity than the row
    // has now.
    if (!row.procedureId || (row.composition && row.composition->touched))
        return false;
    return !row.composition || row.compositionProcedureId != row.procedureId;
}

void AppointmentCompositionLoader::retryRows()
{
    m_rowErrors.clear();
    loadRows();
}

void AppointmentCompositionLoader::loadRows()
{
    // Both callbacks call loadRows again, so rows skipped here get their turn when the running
    // request ends.
    if (m_rowLoadingKey)
        return;
    // Failed rows are passed over; otherwise the error callback would request the same row without
    // end.
    const auto next = std::find_if(m_state.additional.begin(), m_state.additional.end(),
        [this](const AdditionalService& row) { return rowNeedsLoad(row) && !m_rowErrors.contains(row.key); });
    if (next == m_state.additional.end())
        return;
    const int key = next->key;
    const QString procedureId = *next->procedureId;
    m_rowErrors.remove(key);
    m_rowLoadingKey = key;
    Q_EMIT changed();
    whileAlive(
        this, readProvider(procedureCatalogApiProvider).getProcedureSupplies(procedureId),
        [this, key, procedureId](const JsonList& supplies) {
            // Released before the row is looked up, so the queue goes on even when that row is
            // gone.
            m_rowLoadingKey.reset();
            AdditionalService* row = m_state.row(key);
            // A row removed, or moved to another activity, meanwhile takes nothing from this answer.
            if (row && row->procedureId == procedureId && !(row->composition && row->composition->touched)) {
                const SupplyList entries = supplyEntriesFromJson(supplies);
                row->composition = SupplyComposition { .current = entries, .base = entries };
                row->compositionProcedureId = procedureId;
            }
            Q_EMIT changed();
            // A row that changed activity during the request still needs a load and is found again
            // here.
            loadRows();
        },
        [this, key](std::exception_ptr error) {
            m_rowLoadingKey.reset();
            m_rowErrors.insert(key, messageFromError(error));
            Q_EMIT changed();
            loadRows();
        });
}

QCoro::Task<JsonList> AppointmentCompositionLoader::stockItems()
{
    if (m_stockItems)
        co_return *m_stockItems;
    // The loader may be destroyed while the request is awaited. The pointer then reads null and
    // the cache is left alone, but the caller still gets the items. An exception skips the
    // assignment, so nothing is cached.
    QPointer<AppointmentCompositionLoader> self(this);
    QCoro::Task<JsonList> load = readProvider(stockApiProvider).getAllStockItems(std::nullopt, true);
    JsonList items = co_await std::move(load);
    if (self)
        m_stockItems = items;
    co_return items;
}

} // namespace oravela

#include "moc_appointment_composition_loader.cpp"
