#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <set>

class QObject;

namespace oravela {

// The kits unfolded on the stock page and their components, each fetched once for the page's life; a failed
// fetch is asked again at the next unfold.
class StockKitUnfolds
{
public:
    // Fetches are dropped with `owner`; `changed` follows every change of what is shown.
    StockKitUnfolds(QObject* owner, std::function<void()> changed);

    bool isExpanded(const QString& kitId) const { return m_expanded.contains(kitId); }
    bool anyExpanded() const { return !m_expanded.empty(); }
    bool isLoading(const QString& kitId) const { return m_loading.contains(kitId); }
    bool failed(const QString& kitId) const { return m_failed.contains(kitId); }
    // The components fetched for the kit; none while not fetched (loading or failed).
    std::optional<JsonList> components(const QString& kitId) const;
    void toggle(const QString& kitId);

private:
    void fetch(const QString& kitId);

    QObject* m_owner;
    std::function<void()> m_changed;
    std::set<QString> m_expanded;
    std::set<QString> m_loading;
    std::set<QString> m_failed;
    QHash<QString, JsonList> m_components;
};

} // namespace oravela
