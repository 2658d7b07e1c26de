// The social posts' publishing and the scheduler account (marketing/postiz_config, record "1"): `connected`
// is the demo's switch, `channels` the connected accounts. Publishing without a connection is refused with a
// 409 carrying no message; the "social_publish" record of marketing_demo_switches makes a connected publish
// be refused with a 409 and its message. The AI writes a post from its brief ("social_generate" refuses it
// with a message), uploads go to the stored files ("postiz_upload" refuses them), and the list answers a
// media `path` written as "/dev-storage/…" on the service's own address.

#include "counted_text.h"
#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>
#include <QUuid>

namespace oravela::dev {

namespace {

const QString postizConfig = QStringLiteral("postiz_config");

// Returns a copy without the internal id. When the record is missing the result is an empty
// object, whose `connected` is undefined and so counts as not connected.
QJsonObject postizConfigRecord(const DemoStore& store)
{
    QJsonObject config = store.find(postizConfig, QStringLiteral("1")).value_or(QJsonObject());
    config.remove(QStringLiteral("id"));
    return config;
}

// Checks in order: unknown post 404, no connection 409 with a `detail` code, demo refusal 409 with
// a message. Only after these does the post become "published", so a refused post keeps its
// status.
FakeAnswer publishSocialPost(DemoStore& store, const RecordedRequest& r)
{
    const QString id = r.params.value(QStringLiteral("id"));
    if (!store.find(QStringLiteral("social_posts"), id))
        return DevContext::notFound();
    const QJsonObject config = postizConfigRecord(store);
    if (config.value(u"connected") != QJsonValue(true))
        return FakeAnswer::json(QJsonObject { { "detail", "postiz_not_connected" } }, 409);
    // Read directly here instead of through demoRefusal, because that helper answers 422 and
    // publishing is refused with 409.
    const auto refusal = store.find(QStringLiteral("marketing_demo_switches"), QStringLiteral("social_publish"));
    if (refusal && refusal->value(u"refuse").toBool())
        return FakeAnswer::json(QJsonObject { { "message", refusal->value(u"message") } }, 409);
    store.update(QStringLiteral("social_posts"), id, QJsonObject { { "status", "published" } });
    // The count is the length of the `channels` list in the configuration, not a number of
    // deliveries.
    const qsizetype channels = config.value(u"channels").toArray().size();
    return FakeAnswer::json(QJsonObject { { "message",
        QStringLiteral("Post enviado a %1.")
            .arg(countedText(channels, QStringLiteral("canal"), QStringLiteral("canais"))) } });
}

// Gives an answer only when the named switch exists and its `refuse` is true. An empty optional
// tells the caller to carry on.
std::optional<FakeAnswer> demoRefusal(const DemoStore& store, const QString& name)
{
    const auto refusal = store.find(QStringLiteral("marketing_demo_switches"), name);
    if (refusal && refusal->value(u"refuse").toBool())
        return FakeAnswer::json(QJsonObject { { "message", refusal->value(u"message") } }, 422);
    return std::nullopt;
}

// Builds the text from a fixed template, so the same brief and networks give the same post. The
// brief "Clareamento" yields a text starting "✨ Clareamento!". No connection is needed here,
// unlike publishing and uploading.
FakeAnswer generateSocialContent(const DemoStore& store, const RecordedRequest& r)
{
    const QJsonObject body = r.json().toObject();
    const QString brief = body.value(u"brief").toString().trimmed();
    // Tested before the demo switch, so an empty brief gets its own message even while refusals
    // are on.
    if (brief.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Descreva o post."));
    if (const auto refused = demoRefusal(store, QStringLiteral("social_generate")))
        return *refused;
    // A missing `networks` gives an empty list, and the name "linkedin" has to match in lower case
    // to add the extra sentence.
    const QStringList networks = body.value(u"networks").toVariant().toStringList();
    QString content = QStringLiteral("✨ %1! Agende sua avaliação e venha conhecer nossa equipe.").arg(brief);
    if (networks.contains(u"linkedin"))
        content += QStringLiteral(" Cuidado profissional, do diagnóstico ao acompanhamento.");
    return FakeAnswer::json(QJsonObject { { "content", content }, { "hashtags", QJsonArray { "saude", "bem" } } });
}

// Goes by the file name's ending alone and never looks at the content. Case is ignored, so
// "Foto.JPEG" gives image/jpeg, and an unlisted ending gives the generic binary type.
QString mimeOfName(const QString& name)
{
    const QString lower = name.toLower();
    if (lower.endsWith(u".png"))
        return QStringLiteral("image/png");
    if (lower.endsWith(u".jpg") || lower.endsWith(u".jpeg"))
        return QStringLiteral("image/jpeg");
    if (lower.endsWith(u".mp4"))
        return QStringLiteral("video/mp4");
    if (lower.endsWith(u".mov"))
        return QStringLiteral("video/quicktime");
    if (lower.endsWith(u".webm"))
        return QStringLiteral("video/webm");
    return QStringLiteral("application/octet-stream");
}

// Stores the first non-empty part named "file" and answers from inside the loop, so later parts
// are not read. If no part qualifies, the loop ends and the request is refused.
FakeAnswer uploadPostizMedia(DevContext& context, const RecordedRequest& r)
{
    DemoStore& store = context.store();
    if (postizConfigRecord(store).value(u"connected") != QJsonValue(true))
        return FakeAnswer::json(QJsonObject { { "detail", "postiz_not_connected" } }, 409);
    if (const auto refused = demoRefusal(store, QStringLiteral("postiz_upload")))
        return *refused;
    for (const tests::RecordedPart& part : r.parts) {
        if (part.name != u"file" || part.body.isEmpty())
            continue;
        const QString mime = mimeOfName(part.fileName);
        // The storage key is separate from the record's id: it forms the served address, and its
        // first eight characters form the media id.
        const QString key = QUuid::createUuid().toString(QUuid::Id128);
        // The bytes are kept as base64 text because a JSON record cannot hold raw binary.
        store.create(QStringLiteral("stored_files"),
            QJsonObject { { "id", QUuid::createUuid().toString(QUuid::WithoutBraces) }, { "storage_key", key },
                { "original_name", part.fileName }, { "mime_type", mime }, { "size_bytes", qint64(part.body.size()) },
                { "status", "ready" }, { "bytes", QString::fromLatin1(part.body.toBase64()) } });
        const QJsonObject media { { "id", QString(QStringLiteral("pm_") + key.left(8)) },
            { "path", QString(context.server().origin().toString() + QStringLiteral("/dev-storage/") + key) },
            { "type", mime.startsWith(u"video/") ? QStringLiteral("video") : QStringLiteral("image") },
            { "name", part.fileName } };
        return FakeAnswer::json(QJsonObject { { "media", media } }, 201);
    }
    return DevContext::unprocessable(QStringLiteral("Envie um arquivo."));
}

// The demo's media live in the service's own storage: their paths gain its address.
QJsonObject withServedMedia(QJsonObject post, const QString& origin)
{
    QJsonArray media;
    // Entries keep their order, and those that are not objects pass through unchanged. Only paths
    // starting with "/dev-storage/" gain the origin, so a full address, as the upload answer
    // gives, is not prefixed twice. The post is a copy, so the store keeps the short path.
    for (const QJsonValue& value : post.value(u"media_urls").toArray()) {
        QJsonObject item = value.toObject();
        const QString path = item.value(u"path").toString();
        if (value.isObject() && path.startsWith(u"/dev-storage/"))
            item.insert(QStringLiteral("path"), QString(origin + path));
        media.append(value.isObject() ? QJsonValue(item) : value);
    }
    post.insert(QStringLiteral("media_urls"), media);
    return post;
}

// An empty status lists all posts. The origin is fetched once per request and applied to each post
// returned.
FakeAnswer listSocialPosts(DevContext& context, const RecordedRequest& r)
{
    const QString status = r.queryValue(QStringLiteral("status"));
    const QString origin = context.server().origin().toString();
    QJsonArray posts;
    for (const QJsonValue& value : context.store().all(QStringLiteral("social_posts"))) {
        const QJsonObject post = value.toObject();
        if (status.isEmpty() || post.value(u"status").toString() == status)
            posts.append(withServedMedia(post, origin));
    }
    return FakeAnswer::json(QJsonObject { { "posts", posts } });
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
            // Clears the channels together with the flag. After this, publishing and uploading
            // both answer 409, while text generation still works.
            store.update(postizConfig, QStringLiteral("1"),
                QJsonObject { { "connected", false }, { "channels", QJsonArray() } });
            return FakeAnswer::json(QJsonObject { { "ok", true } });
        });
    context.overAuthed("GET", QStringLiteral("/v1/marketing/social-posts"),
        [&context](const RecordedRequest& r, const QJsonObject&) { return listSocialPosts(context, r); });
    context.onAuthed("POST", QStringLiteral("/v1/marketing/social-posts/generate"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return generateSocialContent(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/marketing/postiz/upload"),
        [&context](const RecordedRequest& r, const QJsonObject&) { return uploadPostizMedia(context, r); });
    context.onAuthed("POST", QStringLiteral("/v1/marketing/social-posts/{id}/publish"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return publishSocialPost(store, r); });
}

} // namespace oravela::dev
