#pragma once

#include "core/widgets/navigation/period_filter.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace oravela {

class FilterBar;

// Writes the period a chip chose into a filter's preset, start and end, its presets resolved on the clinic's
// day: the chip reads the computer's.
template <typename Filter> void applyChipPeriod(Filter& filter, const PeriodSelection& chosen, const QDate& clinicToday)
{
    const PeriodSelection period
        = chosen.preset == u"custom" ? chosen : PeriodFilter::resolve(chosen.preset, clinicToday);
    filter.periodPreset = period.preset;
    filter.start = period.start.isValid() ? std::optional(period.start) : std::nullopt;
    filter.end = period.end.isValid() ? std::optional(period.end) : std::nullopt;
}

// Empties the bar's search (without a search signal) and takes its chips away, for the tab to build again.
void resetRecordFilterBar(FilterBar* bar);

// The user's saved filters of one record tab, under the tab's key of the stored preferences, asked once
// after the record first loaded.
class SavedRecordFilters
{
public:
    explicit SavedRecordFilters(QString tabKey)
        : m_key(std::move(tabKey))
    {
    }

    bool isPending() const { return m_pending; }
    // Asks once, and only once the record loaded; `apply` gets the tab's saved filters when the service holds
    // some. Without an answer the tab keeps its first filters (nothing to tell the user).
    void askOnce(QObject* owner, bool recordLoaded, std::function<void(const QJsonObject&)> apply);

private:
    QString m_key;
    bool m_asked = false;
    bool m_pending = false;
};

} // namespace oravela
