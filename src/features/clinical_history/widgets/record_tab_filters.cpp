/*
 * Clears a record tab's filter bar and fetches the user's saved filters for that tab, moving from
 * unasked to pending to settled a single time.
 */
#include "features/clinical_history/widgets/record_tab_filters.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"

#include <QSignalBlocker>

namespace oravela {

void resetRecordFilterBar(FilterBar* bar)
{
    const QSignalBlocker quiet(bar->searchField());
    bar->clearSearch();
    bar->setFilters({});
}

void SavedRecordFilters::askOnce(QObject* owner, bool recordLoaded, std::function<void(const QJsonObject&)> apply)
{
    if (m_asked || !recordLoaded)
        return;
    // Both flags are set before the request starts, so a call during the wait stops at the guard.
    // m_asked is not cleared afterwards: a failed request is not tried again.
    m_asked = true;
    m_pending = true;
    // The callbacks run only while the owner, and so this member of it, lives.
    whileAlive(
        owner, readProvider(medicalRecordApiProvider).getRecordFilterPreferences(),
        [this, apply = std::move(apply)](const QJsonObject& filters) {
            m_pending = false;
            const QJsonValue saved = filters.value(m_key);
            // A missing key reads as undefined, so the tab keeps its filters.
            if (saved.isObject())
                apply(saved.toObject());
        },
        [this](const std::exception_ptr&) { m_pending = false; });
}

} // namespace oravela
