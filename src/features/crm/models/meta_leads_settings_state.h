#pragma once

#include "core/state/load_state.h"
#include "core/state/notifier.h"
#include "features/crm/models/meta_leads_rules.h"

#include <QJsonObject>

#include <optional>

namespace oravela {

// What the lead-ads settings tab knows, without widgets: the newest load of its three answers (one failing
// fails all three and changes nothing), the integration as the last load or save left it, the mapping list's
// search and filters, and the two saving flags. Saves wait for a successful load: before one, the fields are
// empty and would wipe what the service keeps.
class MetaLeadsSettingsState : public Notifier
{
    Q_OBJECT

public:
    explicit MetaLeadsSettingsState(QObject* parent = nullptr);

    // The values of the newest successful load (empty ones before any).
    const MetaLeadsSettings& settings() const;
    const std::optional<QJsonObject>& integration() const { return m_integration; }
    bool hasLoaded() const { return m_loads.hasValue(); }
    // A load runs while nothing was ever shown (no mappings, no Meta webhook).
    bool isLoading() const { return m_loading; }
    const MetaMappingFilters& filters() const { return m_filters; }
    JsonList shownMappings() const { return filteredMetaMappings(settings().mappings, m_filters); }
    bool isSavingMapping() const { return m_savingMapping; }
    bool isSavingIntegrations() const { return m_savingIntegrations; }

    void load();
    void setSearch(const QString& text);
    void setPlatform(std::optional<QString> platform);
    void setStatus(std::optional<QString> status);
    void clearFilters();
    void setSavingMapping(bool saving);
    void setSavingIntegrations(bool saving);
    // The integration a save answered (none when the answer had no map).
    void takeSavedIntegration(std::optional<QJsonObject> integration);

Q_SIGNALS:
    // A load brought new values: the fields and switches take them (what was typed is replaced).
    void loaded();
    // A load failed, with its notice.
    void loadFailed(const QString& notice);

private:
    LoadState<MetaLeadsSettings> m_loads;
    std::optional<QJsonObject> m_integration;
    MetaMappingFilters m_filters;
    bool m_loading = true;
    bool m_savingMapping = false;
    bool m_savingIntegrations = false;
};

} // namespace oravela
