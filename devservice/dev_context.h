#pragma once

#include "data_folder.h"
#include "demo_store.h"
#include "fake_service.h"
#include "kept_answers.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>

#include <optional>

namespace oravela::dev {

using tests::FakeAnswer;
using tests::FakeService;
using tests::RecordedRequest;

class DemoFileCache;

// What every route file of the development service works with.
class DevContext
{
public:
    explicit DevContext(FakeService& server);

    FakeService& server() { return m_server; }
    DemoStore& store() { return m_store; }
    // The clock of the demo data's relative dates and of everything the routes stamp (set before the routes).
    DemoClock& clock() { return m_store.clock(); }
    // What outlasts a restart of the service (the program keeps it in its state folder; tests keep nothing).
    KeptAnswers& kept() { return m_kept; }

    // The folder of the demo data files (DataFolder); the source tree's unless set before the routes.
    void setDataDir(const QString& dir)
    {
        m_dataDir = dir;
        m_folder.reset();
    }
    // Parsed data files shared with earlier contexts of the same process (set before the routes).
    void setFileCache(DemoFileCache* cache)
    {
        m_fileCache = cache;
        m_folder.reset();
    }
    const QString& dataDir() const { return m_dataDir; }
    // Fills the store from the area's data files and serves the collections the manifest lists for it.
    // An area with routes in C++ calls it first in its register function; loadOtherAreas() loads every
    // area of the data folder not loaded yet (areas made of data alone). Throws std::runtime_error for
    // missing or broken data.
    void loadArea(const QString& area);
    // For an area whose routes are split over several register functions: loads it the first time only.
    void useArea(const QString& area);
    void loadOtherAreas();

    // Sessions: token → user id. A support session (a support link, the platform console entering as a user)
    // carries its `impersonation` map into every answer of its user; the user's own logins carry the stored one.
    QString openSession(const QString& userId, const QJsonObject& impersonation = {});
    void closeSession(const QString& token);
    // The user of the request's bearer token, or nullopt.
    std::optional<QJsonObject> sessionUser(const RecordedRequest& request) const;
    // A route that needs a session: answers 401 without a valid token, else runs `handler` with the user.
    void onAuthed(const QByteArray& method, const QString& pattern,
        std::function<FakeAnswer(const RecordedRequest&, const QJsonObject& user)> handler);
    // The same for a route that behaves beyond what the manifest's list of the same path serves: it answers
    // before that list.
    void overAuthed(const QByteArray& method, const QString& pattern,
        std::function<FakeAnswer(const RecordedRequest&, const QJsonObject& user)> handler);

    // Runs before every signed-in route: an answer refuses the request instead of the route (a member
    // outside the access hours).
    using AccessGate = std::function<std::optional<FakeAnswer>(const RecordedRequest&, const QJsonObject& user)>;
    void setAccessGate(AccessGate gate) { m_accessGate = std::move(gate); }

    static FakeAnswer unauthorized();
    static FakeAnswer notFound();
    static FakeAnswer unprocessable(const QString& message, const QJsonObject& errors = {});

private:
    // One for every area the context loads: it follows the folder's links and reads the manifest once.
    const DataFolder& folder();
    tests::FakeHandler signedIn(std::function<FakeAnswer(const RecordedRequest&, const QJsonObject& user)> handler);

    FakeService& m_server;
    AccessGate m_accessGate;
    DemoStore m_store;
    KeptAnswers m_kept;
    QString m_dataDir;
    DemoFileCache* m_fileCache = nullptr;
    std::optional<DataFolder> m_folder;
    QSet<QString> m_loadedAreas;
    struct Session
    {
        QString userId;
        QJsonObject impersonation;
    };
    QHash<QString, Session> m_sessions;
};

} // namespace oravela::dev
