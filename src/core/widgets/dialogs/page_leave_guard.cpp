/*
 * Compares a page's fields with a recorded baseline and asks before typed changes are dropped.
 * `recordBaseline` must run once the fields hold their starting values; until then the page counts
 * as clean.
 */
#include "core/widgets/dialogs/page_leave_guard.h"

#include "core/state/provider_scope.h"
#include "core/state/unsaved_work_registry.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"

#include <QWidget>

namespace oravela {

PageLeaveGuard::PageLeaveGuard(QWidget* page, std::function<QList<QObject*>()> fields)
    : QObject(page)
    , m_page(page)
    , m_fields(std::move(fields))
{
    // A logout over the page names the typed changes among what it drops; the page itself goes with the session.
    if (ProviderScope::hasCurrent())
        readProvider(unsavedWorkProvider)
            .add(
                this, [this] { return isDirty(); }, [] {});
}

void PageLeaveGuard::recordBaseline()
{
    // Recording again replaces the whole baseline, so the present texts become the clean state.
    m_baseline.clear();
    for (const QObject* field : m_fields())
        m_baseline.insert(field, editableFieldText(field));
    m_recorded = true;
}

bool PageLeaveGuard::isDirty() const
{
    if (!m_recorded)
        return false;
    // The field list is fetched afresh on every check, so it may change between calls.
    for (const QObject* field : m_fields()) {
        if (editableFieldText(field) != m_baseline.value(field))
            return true;
    }
    return false;
}

QCoro::Task<bool> PageLeaveGuard::mayLeave()
{
    if (!isDirty())
        co_return true;
    // A second request while the question is open is refused instead of asking twice.
    if (m_asking || !m_page)
        co_return false;
    // The guard is the page's child and can be destroyed during the wait, so members are touched
    // afterwards only if it still exists.
    const QPointer<PageLeaveGuard> self(this);
    m_asking = true;
    QCoro::Task<bool> question = confirmDiscardChanges(m_page);
    const bool discard = co_await std::move(question);
    if (!self)
        co_return false;
    m_asking = false;
    co_return discard;
}

} // namespace oravela

#include "moc_page_leave_guard.cpp"
