// The social posts' publishing and the scheduler account (marketing/postiz_config, record "1"): `connected`
// is the demo's switch, `channels` the connected accounts. Publishing without a connection is refused with a
// 409 carrying no message; the "social_publish" record of marketing_demo_switches makes a connected publish
// be refused with a 409 and its message.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString postizConfig = QStringLiteral("postiz_config");

QJsonObject postizConfigRecord(const DemoStore& store)
{
    QJsonObject config = store.find(postizConfig, QStringLiteral("1")).value_or(QJsonObject());
    config.remove(QStringLiteral("id"));
    return config;
}

FakeAnswer publishSocialPost(DemoStore& store, const RecordedRequest& r)
{
    const QString id = r.params.value(QStringLiteral("id"));
    if (!store.find(QStringLiteral("social_posts"), id))
        return DevContext::notFound();
    const QJsonObject config = postizConfigRecord(store);
    if (config.value(u"connected") != QJsonValue(true))
        return FakeAnswer::json(QJsonObject { { "detail", "postiz_not_connected" } }, 409);
    const auto refusal = store.find(QStringLiteral("marketing_demo_switches"), QStringLiteral("social_publish"));
    if (refusal && refusal->value(u"refuse").toBool())
        return FakeAnswer::json(QJsonObject { { "message", refusal->value(u"message") } }, 409);
    store.update(QStringLiteral("social_posts"), id, QJsonObject { { "status", "published" } });
    const qsizetype channels = config.value(u"channels").toArray().size();
    return FakeAnswer::json(
        QJsonObject { { "message", QStringLiteral("Post enviado a %1 canal(is).").arg(channels) } });
}

} // namespace

void registerSocialPostRoutes(DevContext& context)
{
    context.useArea(QStringLiteral("marketing"));
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/marketing/postiz/config"),
        [&store](const RecordedRequest&, const QJsonObject&) { return FakeAnswer::json(postizConfigRecord(store)); });
    context.onAuthed("DELETE", QStringLiteral("/v1/marketing/postiz/disconnect"),
        [&store](const RecordedRequest&, const QJsonObject&) {
            store.update(postizConfig, QStringLiteral("1"),
                QJsonObject { { "connected", false }, { "channels", QJsonArray() } });
            return FakeAnswer::json(QJsonObject { { "ok", true } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/marketing/social-posts/{id}/publish"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return publishSocialPost(store, r); });
}

} // namespace oravela::dev
