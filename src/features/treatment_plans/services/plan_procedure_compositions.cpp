/*
 * Looks up the supplies of a procedure through an in-memory cache and hands out the token that
 * keeps a second composition editor from opening. A fetch or a token may outlive this object, so
 * both reach it through a QPointer.
 */
#include "features/treatment_plans/services/plan_procedure_compositions.h"

#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/state/provider_scope.h"
#include "features/stock/composition_editor.h"

#include <QPointer>

namespace oravela {

QCoro::Task<std::optional<JsonList>> PlanProcedureCompositions::get(QString procedureId)
{
    // contains() decides, not the value, so a procedure with no materials is a hit too.
    if (m_cache.contains(procedureId))
        co_return m_cache.value(procedureId);
    const QPointer<PlanProcedureCompositions> self(this);
    JsonList fetched;
    try {
        auto asking = readProvider(procedureCatalogApiProvider).getProcedureSupplies(procedureId);
        auto awaitedFetched = co_await std::move(asking);
        fetched = std::move(awaitedFetched);
    } catch (...) {
        // The caller says it could not load them; nothing is kept, so the next look-up asks again.
        co_return std::nullopt;
    }
    const JsonList rows = normalizeComposition(fetched, {});
    if (self)
        self->m_cache.insert(procedureId, rows);
    co_return rows;
}

std::shared_ptr<bool> PlanProcedureCompositions::beginEditing()
{
    if (m_editing)
        return nullptr;
    m_editing = true;
    // The flag is cleared when the last copy of the token is dropped.
    return std::shared_ptr<bool>(new bool(true), [self = QPointer<PlanProcedureCompositions>(this)](bool* held) {
        delete held;
        if (self)
            self->m_editing = false;
    });
}

} // namespace oravela

#include "moc_plan_procedure_compositions.cpp"
