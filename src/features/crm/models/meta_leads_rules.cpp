/*
 * Pure functions between the lead-ads JSON and the settings tab. One group turns service replies
 * into MetaLeadsSettings and reads switches and texts out of its integration map; another builds
 * the bodies that are saved. The rest filters, sorts and words the page mappings. Nothing here
 * keeps state or sends a request, so the result depends on the arguments alone. Switches count as
 * on only for a JSON true, and typed ids are trimmed before they go into a body.
 */
#include "features/crm/models/meta_leads_rules.h"

#include "core/json/json_text.h"

#include <algorithm>

namespace oravela {

namespace {

std::optional<QString> metaLeadsAddress(const QJsonObject& record, QStringView key)
{
    // An empty string counts as absent, so the fallback in metaLeadsSettingsFrom also applies when
    // the settings reply holds "" for its address.
    const std::optional<QString> text = readOptionalText(record, key);
    return text && !text->isEmpty() ? text : std::nullopt;
}

QJsonValue metaNullWhenBlank(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed);
}

// A name saved blank names nothing: the Page ID stands for it.
QString metaMappingName(const QJsonObject& mapping)
{
    const QString name = readText(mapping, u"page_name");
    return name.isEmpty() ? readText(mapping, u"page_id") : name;
}

} // namespace

MetaLeadsSettings metaLeadsSettingsFrom(
    const QJsonObject& metaSettings, JsonList mappings, const QJsonObject& adIntegrations)
{
    MetaLeadsSettings settings;
    settings.mappings = std::move(mappings);
    const QJsonValue integration = adIntegrations.value(u"integration");
    // Anything but an object leaves the integration unset; adIntegrationFlag then answers false
    // and adIntegrationText answers "".
    if (integration.isObject())
        settings.integration = integration.toObject();
    const QJsonObject urls = readMap(adIntegrations, u"webhook_urls");
    settings.metaWebhookUrl = metaLeadsAddress(metaSettings, u"webhook_url");
    if (!settings.metaWebhookUrl)
        settings.metaWebhookUrl = metaLeadsAddress(urls, u"meta");
    settings.googleWebhookUrl = metaLeadsAddress(urls, u"google");
    settings.verifyToken = metaLeadsAddress(metaSettings, u"verify_token");
    return settings;
}

bool adIntegrationFlag(const std::optional<QJsonObject>& integration, QStringView key)
{
    if (!integration)
        return false;
    const QJsonValue value = integration->value(key);
    return value.isBool() && value.toBool();
}

QString adIntegrationText(const std::optional<QJsonObject>& integration, QStringView key)
{
    return integration ? readOptionalText(*integration, key).value_or(QString()) : QString();
}

QJsonObject adIntegrationsBody(const AdIntegrationInputs& inputs, bool regenerateGoogleKey)
{
    // Clearing a field on screen sends null for its key, not "": "  " becomes null and " 123 "
    // becomes "123".
    QJsonObject body {
        { "meta_pixel_id", metaNullWhenBlank(inputs.metaPixelId) },
        { "meta_capi_enabled", inputs.metaCapiEnabled },
        { "google_leads_enabled", inputs.googleLeadsEnabled },
        { "google_offline_enabled", inputs.googleOfflineEnabled },
        { "google_ads_customer_id", metaNullWhenBlank(inputs.googleAdsCustomerId) },
        { "google_conversion_action_id", metaNullWhenBlank(inputs.googleConversionActionId) },
    };
    if (regenerateGoogleKey)
        body.insert("regenerate_google_key", true);
    return body;
}

bool MetaMappingFilters::isActive() const { return !search.isEmpty() || platform || status; }

JsonList filteredMetaMappings(const JsonList& mappings, const MetaMappingFilters& filters)
{
    const QString query = filters.search.trimmed().toLower();
    JsonList kept;
    for (const QJsonObject& mapping : mappings) {
        if (filters.platform && readText(mapping, u"platform") != *filters.platform)
            continue;
        const QJsonValue active = mapping.value(u"is_active");
        // A missing or non-boolean is_active counts as inactive, so such a mapping passes the
        // "inactive" filter and fails "active".
        const bool isActive = active.isBool() && active.toBool();
        if (filters.status && (*filters.status == u"active") != isActive)
            continue;
        if (!query.isEmpty()) {
            QStringList words;
            // The three texts are joined with spaces before the search, so a query may span
            // fields: "clinic 12" finds the name "Clinic" with Page ID "123". Absent fields add no
            // word.
            for (const char16_t* key : { u"page_name", u"page_id", u"platform" }) {
                if (const std::optional<QString> text = readOptionalText(mapping, key))
                    words.append(*text);
            }
            if (!words.join(u' ').toLower().contains(query))
                continue;
        }
        kept.append(mapping);
    }
    // By the lower-cased name's code units, as the list has always read.
    std::stable_sort(kept.begin(), kept.end(), [](const QJsonObject& a, const QJsonObject& b) {
        // The key is the same name the title shows, so a page without a name sorts by its ID. The
        // sort is stable: equal names keep the order of the incoming list.
        return metaMappingName(a).toLower() < metaMappingName(b).toLower();
    });
    return kept;
}

QString metaMappingTitle(const QJsonObject& mapping) { return metaMappingName(mapping); }

QString metaMappingSubtitle(const QJsonObject& mapping)
{
    const QJsonValue active = mapping.value(u"is_active");
    const QJsonValue token = mapping.value(u"has_access_token");
    return QStringList { QStringLiteral("ID: ") + readText(mapping, u"page_id"),
        active.isBool() && active.toBool() ? QStringLiteral("Ativo") : QStringLiteral("Inativo"),
        token.isBool() && token.toBool() ? QStringLiteral("Token configurado")
                                         : QStringLiteral("Sem token: não recebe leads") }
        .join(QStringLiteral(" · "));
}

QString metaPlatformLabel(const QString& platform)
{
    // Every value but "instagram" reads as Facebook, the empty one included, which agrees with the
    // default metaMappingBody sends.
    return platform == u"instagram" ? QStringLiteral("Instagram") : QStringLiteral("Facebook");
}

QString metaMappingJsonText(const QJsonObject& mapping)
{
    QJsonObject copy = mapping;
    // The access token is removed as well as its mark, so the text cannot carry one even if the
    // record does. Removing a key that is absent changes nothing.
    for (const char* key : { "id", "created_at", "updated_at", "has_access_token", "access_token" })
        copy.remove(QLatin1String(key));
    return jsonTextIndentedByTwo(copy);
}

QJsonObject metaMappingBody(const MetaMappingInputs& inputs)
{
    QJsonObject body {
        { "page_name", inputs.pageName.trimmed() },
        { "platform", inputs.platform.isEmpty() ? QStringLiteral("facebook") : inputs.platform },
        { "is_active", inputs.active },
    };
    if (inputs.isNew)
        body.insert("page_id", inputs.pageId.trimmed());
    // A blank token field leaves the key out of the body instead of sending an empty token.
    const QString token = inputs.accessToken.trimmed();
    if (!token.isEmpty())
        body.insert("access_token", token);
    return body;
}

std::optional<QString> metaPageIdError(const QString& pageId)
{
    const QString trimmed = pageId.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Informe o Page ID.");
    // The empty case has to be answered before this, since all_of is true for an empty text. The
    // comparison takes ASCII digits only; digits of other scripts are refused.
    const bool digits = std::all_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits)
        return QStringLiteral("Só números: é o ID da página no Facebook, não o @ do perfil");
    return std::nullopt;
}

} // namespace oravela
