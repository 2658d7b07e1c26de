// The lead-ads settings of the demo clinic (marketing/ad_settings): the Meta webhook and its verify token, the
// ad integrations with the Google webhook key (renewed when asked) and the addresses of both webhooks, and the
// page mappings' saves, which keep only whether a page token was given, never the token. The records of
// marketing_demo_switches make the integrations' read fail or a mapping's save be refused.

#include "dev_context.h"
#include "routes/routes.h"

#include <QUuid>

#include <algorithm>

namespace oravela::dev {

namespace {

// Keeps the ad settings as a few records with fixed ids in one collection, and the page mappings
// as ordinary records in another. Reads strip the store's id before answering, and saves copy
// named keys from the body, so other keys are ignored. Both mapping saves ask the demo switch
// first and then share metaMappingChanges, which decides what is stored. The switches are read on
// each request, so a changed switch record takes effect at the next call.
const QString adSettings = QStringLiteral("ad_settings");
const QString metaMappings = QStringLiteral("meta_page_mappings");

// The id is just the key of the settings record, such as "meta" or "webhook_urls", so it is taken
// out of the answer. A record that does not exist gives an empty object.
QJsonObject adSetting(const DemoStore& store, const QString& id)
{
    QJsonObject record = store.find(adSettings, id).value_or(QJsonObject());
    record.remove(QStringLiteral("id"));
    return record;
}

// A switch without a record comes back empty, and the callers treat that as normal behaviour.
std::optional<QJsonObject> marketingSwitch(const DemoStore& store, const QString& id)
{
    return store.find(QStringLiteral("marketing_demo_switches"), id);
}

QJsonObject adIntegrationsAnswer(const DemoStore& store)
{
    return QJsonObject { { "integration", adSetting(store, QStringLiteral("integration")) },
        { "webhook_urls", adSetting(store, QStringLiteral("webhook_urls")) } };
}

FakeAnswer saveAdIntegrations(DemoStore& store, const RecordedRequest& r)
{
    const QJsonObject body = r.json().toObject();
    QJsonObject changes;
    // A key absent from the body stays out of the changes, while one sent as false or null is
    // passed on. The Google webhook key is not in this list, so a client can ask for a new one but
    // cannot choose it.
    for (const char* key : { "meta_pixel_id", "meta_capi_enabled", "google_leads_enabled", "google_offline_enabled",
             "google_ads_customer_id", "google_conversion_action_id" }) {
        if (body.contains(QLatin1String(key)))
            changes.insert(QLatin1String(key), body.value(QLatin1String(key)));
    }
    const bool regenerate = body.value(u"regenerate_google_key").toBool();
    // Id128 writes the UUID as 32 hex digits without dashes. The first 12 after "gk_" make a key
    // of 15 characters.
    if (regenerate)
        changes.insert("google_webhook_key", QString(u"gk_" + QUuid::createUuid().toString(QUuid::Id128).left(12)));
    store.update(adSettings, QStringLiteral("integration"), changes);
    // The answer is built after the update so that it carries the saved values, including a key
    // just renewed.
    QJsonObject answer = adIntegrationsAnswer(store);
    answer.insert(
        "message", regenerate ? QStringLiteral("Nova chave do Google gerada.") : QStringLiteral("Integrações salvas."));
    return FakeAnswer::json(answer);
}

bool metaPageIdIsDigits(const QString& id)
{
    // std::all_of is true for an empty range, so the empty check is what refuses a blank id.
    return !id.isEmpty() && std::all_of(id.cbegin(), id.cend(), [](QChar c) { return c.isDigit(); });
}

// What a mapping keeps of a save: the token only as the fact that one was given.
QJsonObject metaMappingChanges(const QJsonObject& body, const DemoStore& store)
{
    // The page id is not among the copied keys: createMetaMapping adds it itself, and an update
    // that sends one leaves the mapping on its page.
    QJsonObject changes;
    for (const char* key : { "page_name", "platform", "is_active" }) {
        if (body.contains(QLatin1String(key)))
            changes.insert(QLatin1String(key), body.value(QLatin1String(key)));
    }
    // A blank token adds nothing, not false. An update that leaves the token field empty therefore
    // does not send a change to a flag already set.
    if (!body.value(u"access_token").toString().trimmed().isEmpty())
        changes.insert("has_access_token", true);
    changes.insert("updated_at", store.clock().nowText());
    return changes;
}

// An empty result means the save may go on. A refusal carries the message written in the switch
// record, with status 422.
std::optional<FakeAnswer> metaMappingRefusal(const DemoStore& store)
{
    const auto refusal = marketingSwitch(store, QStringLiteral("mapping_save"));
    if (refusal && refusal->value(u"refuse").toBool())
        return FakeAnswer::json(QJsonObject { { "message", refusal->value(u"message") } }, 422);
    return std::nullopt;
}

FakeAnswer createMetaMapping(DemoStore& store, const RecordedRequest& r)
{
    // The refusal comes before validation, so with the switch on even a malformed page id gets the
    // switch's message.
    if (const auto refused = metaMappingRefusal(store))
        return *refused;
    const QJsonObject body = r.json().toObject();
    // The trimmed id is the one checked, compared and stored, so " 123 " and "123" are the same
    // page.
    const QString pageId = body.value(u"page_id").toString().trimmed();
    if (!metaPageIdIsDigits(pageId))
        return DevContext::unprocessable(QStringLiteral("O Page ID tem só números."));
    // One page has at most one mapping created here; a second create for the same page id is
    // refused with 422.
    for (const QJsonValue& mapping : store.all(metaMappings)) {
        if (mapping.toObject().value(u"page_id").toString() == pageId)
            return DevContext::unprocessable(QStringLiteral("Esta página já está vinculada."));
    }
    QJsonObject mapping = metaMappingChanges(body, store);
    mapping.insert("page_id", pageId);
    // metaMappingChanges leaves the flag out when no token was given, so a new mapping gets an
    // explicit false and its records have the field from the start.
    if (!mapping.contains(u"has_access_token"))
        mapping.insert("has_access_token", false);
    mapping.insert("created_at", store.clock().nowText());
    return FakeAnswer::json(QJsonObject { { "mapping", store.create(metaMappings, mapping) } }, 201);
}

FakeAnswer updateMetaMapping(DemoStore& store, const RecordedRequest& r)
{
    if (const auto refused = metaMappingRefusal(store))
        return *refused;
    // The update returns nothing when it finds no mapping with this id, which becomes the 404.
    const auto mapping = store.update(
        metaMappings, r.params.value(QStringLiteral("id")), metaMappingChanges(r.json().toObject(), store));
    return mapping ? FakeAnswer::json(QJsonObject { { "mapping", *mapping } }) : DevContext::notFound();
}

} // namespace

void registerMarketingAdRoutes(DevContext& context)
{
    context.useArea(QStringLiteral("marketing"));
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/marketing/meta/settings"), [&store](const RecordedRequest&, const QJsonObject&) {
            return FakeAnswer::json(adSetting(store, QStringLiteral("meta")));
        });
    context.onAuthed(
        "GET", QStringLiteral("/v1/marketing/ad-integrations"), [&store](const RecordedRequest&, const QJsonObject&) {
            // This switch affects the read alone. The save below still works and answers with the
            // integrations while reads return 503.
            const auto failing = marketingSwitch(store, QStringLiteral("ad_integrations"));
            if (failing && failing->value(u"fail_reads").toBool())
                return FakeAnswer::json(QJsonObject { { "message", "Indisponível no momento." } }, 503);
            return FakeAnswer::json(adIntegrationsAnswer(store));
        });
    context.onAuthed("PUT", QStringLiteral("/v1/marketing/ad-integrations"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return saveAdIntegrations(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/marketing/meta/pages"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return createMetaMapping(store, r); });
    context.onAuthed("PUT", QStringLiteral("/v1/marketing/meta/pages/{id}"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return updateMetaMapping(store, r); });
}

} // namespace oravela::dev
