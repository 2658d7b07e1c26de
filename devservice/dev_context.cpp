/*
 * Holds the state the routes work with: the demo store, the loaded areas and the sessions by
 * token. Loading an area fills the store from its data files, then serves the collections its
 * manifest entries name. A signed-in route passes through signedIn(), which finds the user from
 * the bearer token, asks the access gate and only then runs the handler. The data folder opens on
 * first use, so its path and file cache have to be set before an area loads.
 */
#include "dev_context.h"

#include "collection_routes.h"
#include "data_folder.h"

#include <QJsonArray>
#include <QUuid>

#include <stdexcept>

namespace oravela::dev {

// The change listener and the signed-in handlers capture `this`, so the context has to stay at one
// address while the store or the server can call them.
DevContext::DevContext(FakeService& server)
    : m_server(server)
    , m_dataDir(DataFolder::defaultPath())
{
    // Every write to the demo clinic is announced on the realtime sockets, as the service does.
    m_store.setChangeListener([this](const QString&) { m_server.sendFrame(QStringLiteral("mudou")); });
}

void DevContext::loadArea(const QString& area)
{
    // A second load would add every record again.
    if (m_loadedAreas.contains(area))
        throw std::runtime_error("demo data area loaded twice: " + area.toStdString());
    const DataFolder& data = folder();
    for (const auto& [collection, records] :
        data.areaCollections(area, RelativeDates(clock().now(), DemoClock::clinicOffsetSeconds)))
        m_store.load(collection, records);
    for (const QJsonValue& entry : data.manifestEntries(area))
        CollectionRoutes::serve(*this, CollectionSetup::fromJson(entry.toObject()));
    m_loadedAreas.insert(area);
}

const DataFolder& DevContext::folder()
{
    // Built at the first call, and again after setDataDir() or setFileCache() has cleared it.
    if (!m_folder)
        m_folder.emplace(m_dataDir, m_fileCache);
    return *m_folder;
}

void DevContext::useArea(const QString& area)
{
    if (!m_loadedAreas.contains(area))
        loadArea(area);
}

void DevContext::loadOtherAreas()
{
    for (const QString& area : folder().areas()) {
        if (!m_loadedAreas.contains(area))
            loadArea(area);
    }
}

QString DevContext::openSession(const QString& userId, const QJsonObject& impersonation)
{
    // 36 characters with hyphens plus 32 plain hex digits give a token of 68 characters.
    const QString token
        = QUuid::createUuid().toString(QUuid::WithoutBraces) + QUuid::createUuid().toString(QUuid::Id128);
    m_sessions.insert(token, Session { userId, impersonation });
    return token;
}

void DevContext::closeSession(const QString& token) { m_sessions.remove(token); }

std::optional<QJsonObject> DevContext::sessionUser(const RecordedRequest& request) const
{
    const QByteArray header = request.header("Authorization");
    if (!header.startsWith("Bearer "))
        return std::nullopt;
    const QString token = QString::fromUtf8(header.mid(7));
    const auto it = m_sessions.constFind(token);
    if (it == m_sessions.constEnd())
        return std::nullopt;
    // The record is read at each request, so a changed user shows at once and a session whose user
    // is gone counts as signed out.
    std::optional<QJsonObject> user = m_store.find(QStringLiteral("users"), it->userId);
    // Replaces the map of the stored record, if it has one, in this copy only.
    if (user && !it->impersonation.isEmpty())
        user->insert(QStringLiteral("impersonation"), it->impersonation);
    return user;
}

tests::FakeHandler DevContext::signedIn(
    std::function<FakeAnswer(const RecordedRequest&, const QJsonObject& user)> handler)
{
    return [this, handler = std::move(handler)](const RecordedRequest& request) {
        const auto user = sessionUser(request);
        if (!user)
            return unauthorized();
        // The gate is looked at per request, so one set after the routes were registered still
        // applies to them.
        if (m_accessGate) {
            if (std::optional<FakeAnswer> refusal = m_accessGate(request, *user))
                return *refusal;
        }
        return handler(request, *user);
    };
}

void DevContext::onAuthed(const QByteArray& method, const QString& pattern,
    std::function<FakeAnswer(const RecordedRequest&, const QJsonObject& user)> handler)
{
    m_server.on(method, pattern, signedIn(std::move(handler)));
}

void DevContext::overAuthed(const QByteArray& method, const QString& pattern,
    std::function<FakeAnswer(const RecordedRequest&, const QJsonObject& user)> handler)
{
    m_server.replace(method, pattern, signedIn(std::move(handler)));
}

FakeAnswer DevContext::unauthorized()
{
    return FakeAnswer::json(QJsonObject { { QStringLiteral("message"), QStringLiteral("Unauthenticated.") } }, 401);
}

FakeAnswer DevContext::notFound()
{
    return FakeAnswer::json(QJsonObject { { QStringLiteral("message"), QStringLiteral("Not found") } }, 404);
}

FakeAnswer DevContext::unprocessable(const QString& message, const QJsonObject& errors)
{
    return FakeAnswer::json(
        QJsonObject { { QStringLiteral("message"), message }, { QStringLiteral("errors"), errors } }, 422);
}

} // namespace oravela::dev
