#include "dev_context.h"

#include <QJsonArray>
#include <QUuid>

namespace oravela::dev {

DevContext::DevContext(FakeService& server)
    : m_server(server)
{
}

QString DevContext::openSession(const QString& userId)
{
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces) + QUuid::createUuid().toString(QUuid::Id128);
    m_sessions.insert(token, userId);
    return token;
}

void DevContext::closeSession(const QString& token)
{
    m_sessions.remove(token);
}

std::optional<QJsonObject> DevContext::sessionUser(const RecordedRequest& request) const
{
    const QByteArray header = request.header("Authorization");
    if (!header.startsWith("Bearer "))
        return std::nullopt;
    const QString token = QString::fromUtf8(header.mid(7));
    const auto it = m_sessions.constFind(token);
    if (it == m_sessions.constEnd())
        return std::nullopt;
    return m_store.find(QStringLiteral("users"), it.value());
}

void DevContext::onAuthed(const QByteArray& method, const QString& pattern,
                          std::function<FakeAnswer(const RecordedRequest&, const QJsonObject& user)> handler)
{
    m_server.on(method, pattern, [this, handler = std::move(handler)](const RecordedRequest& request) {
        const auto user = sessionUser(request);
        if (!user)
            return unauthorized();
        return handler(request, *user);
    });
}

void DevContext::onCollection(const QString& path, const QString& collection)
{
    const QString base = QStringLiteral("/v1/") + path;
    onAuthed("GET", base, [this, collection](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject{{collection, m_store.all(collection)}});
    });
    onAuthed("GET", base + QStringLiteral("/{id}"), [this, collection](const RecordedRequest& r, const QJsonObject&) {
        const auto record = m_store.find(collection, r.params.value(QStringLiteral("id")));
        return record ? FakeAnswer::json(*record) : notFound();
    });
    onAuthed("POST", base, [this, collection](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(m_store.create(collection, r.json().toObject()), 201);
    });
    for (const char* verb : {"PUT", "PATCH"}) {
        onAuthed(verb, base + QStringLiteral("/{id}"), [this, collection](const RecordedRequest& r, const QJsonObject&) {
            const auto record = m_store.update(collection, r.params.value(QStringLiteral("id")), r.json().toObject());
            return record ? FakeAnswer::json(*record) : notFound();
        });
    }
    onAuthed("DELETE", base + QStringLiteral("/{id}"), [this, collection](const RecordedRequest& r, const QJsonObject&) {
        return m_store.remove(collection, r.params.value(QStringLiteral("id"))) ? FakeAnswer::empty(204) : notFound();
    });
}

FakeAnswer DevContext::unauthorized()
{
    return FakeAnswer::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Unauthenticated.")}}, 401);
}

FakeAnswer DevContext::notFound()
{
    return FakeAnswer::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Not found")}}, 404);
}

FakeAnswer DevContext::unprocessable(const QString& message, const QJsonObject& errors)
{
    return FakeAnswer::json(QJsonObject{{QStringLiteral("message"), message}, {QStringLiteral("errors"), errors}}, 422);
}

} // namespace oravela::dev
