#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The lead-ads settings without widgets: what one load gives the tab, the bodies it saves, and the page
// mappings' search, filters and texts.

// What the tab shows after a load.
struct MetaLeadsSettings
{
    JsonList mappings;
    std::optional<QString> metaWebhookUrl;
    std::optional<QString> googleWebhookUrl;
    std::optional<QString> verifyToken;
    // None when the service's "integration" is no map.
    std::optional<QJsonObject> integration;
};

// One load's values from its three replies. The Meta address falls back on "webhook_urls"."meta" of the
// integrations reply when the settings reply has none.
MetaLeadsSettings metaLeadsSettingsFrom(
    const QJsonObject& metaSettings, JsonList mappings, const QJsonObject& adIntegrations);
// A switch of the integration: on only for the value true (a text "true" or a 1 is off).
bool adIntegrationFlag(const std::optional<QJsonObject>& integration, QStringView key);
// A text field of the integration; "" when absent.
QString adIntegrationText(const std::optional<QJsonObject>& integration, QStringView key);

// The fields and switches of both conversion sections as they stand on screen.
struct AdIntegrationInputs
{
    QString metaPixelId;
    bool metaCapiEnabled = false;
    bool googleLeadsEnabled = false;
    bool googleOfflineEnabled = false;
    QString googleAdsCustomerId;
    QString googleConversionActionId;
};
// Every key always present, blank ids as null; "regenerate_google_key" only when asked.
QJsonObject adIntegrationsBody(const AdIntegrationInputs& inputs, bool regenerateGoogleKey);

// The mapping list's search (as typed) and its filters: platform "facebook"/"instagram", status
// "active"/"inactive"; none is all.
struct MetaMappingFilters
{
    QString search;
    std::optional<QString> platform;
    std::optional<QString> status;

    bool isActive() const;
};
// The mappings that pass, sorted by name (else Page ID) in Portuguese order, case aside.
JsonList filteredMetaMappings(const JsonList& mappings, const MetaMappingFilters& filters);
QString metaMappingTitle(const QJsonObject& mapping);
// "ID: 123 · Ativo · Token configurado".
QString metaMappingSubtitle(const QJsonObject& mapping);
// "Facebook" / "Instagram".
QString metaPlatformLabel(const QString& platform);
// The mapping to paste elsewhere: without its id, instants and token mark.
QString metaMappingJsonText(const QJsonObject& mapping);

// What the mapping dialog saves.
struct MetaMappingInputs
{
    bool isNew = true;
    QString pageId;
    QString pageName;
    QString platform;
    QString accessToken;
    bool active = true;
};
// The Page ID is sent only for a new page and the token only when one was typed, each trimmed.
QJsonObject metaMappingBody(const MetaMappingInputs& inputs);
// A Page ID is digits only; the message under the field otherwise.
std::optional<QString> metaPageIdError(const QString& pageId);

} // namespace oravela
