// The generic collection routes and the data files, on a data folder of the test's own.

#include "core/api/http_client.h"
#include "core/api/request_failure.h"

#include "data_folder.h"
#include "demo_file_cache.h"
#include "dev_context.h"
#include "service_fixture.h"
#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Runs the development service on data that the tests write into temporary folders, and reads it
// back over HTTP or straight from the store. The fixture writes a manifest and two data files,
// loads them into a DevContext and opens a session whose token send() puts on its requests. A
// manifest entry gives a collection a path with its own keys, filters, paging and operations, and
// several entries can serve the same collection. Tests outside the fixture check the store and the
// loading itself. A context gets its folder, from setDataDir or the environment variable, before
// it loads an area.
const char* const manifest = R"({"demo": [
  {"path": "things", "collection": "things", "list_key": "things", "item_key": "thing", "paging": "page",
   "filters": {"search": {"param": "q", "fields": ["name", "code"]}, "equal": ["kind"], "flags": ["active"]},
   "list_extra": {"kinds": ["a", "b"]}},
  {"path": "rows", "collection": "things", "list_key": "rows", "operations": ["list"], "paging": "offset"},
  {"path": "groups/{group}/things", "collection": "things", "operations": ["get"]},
  {"path": "setup", "collection": "setup", "item_key": "settings", "singleton": true, "operations": ["get", "update"]}
]})";

// Ids are numbers except for the last, a text, so lookups are tried with both kinds. "Alpha" is
// spelt with ph and "Gamma alfa" with f, which lets a search for "ALF" find record 3 alone.
const char* const things = R"([
  {"id": 1, "name": "Alpha", "code": "X-10", "kind": "a", "active": true},
  {"id": 2, "name": "Beta", "code": "X-20", "kind": "b", "active": true},
  {"id": 3, "name": "Gamma alfa", "code": "Y-30", "kind": "a", "active": false},
  {"id": 4, "name": "Delta", "code": "Y-40", "kind": "b", "active": true},
  {"id": "e5", "name": "Epsilon", "code": "Z-50", "kind": "a", "active": false}
])";

// Creates the parent folders and replaces a file that is already there, which the tests of edited
// files rely on. ASSERT_TRUE needs a function returning void, and a failure leaves only this
// function: the caller goes on. The text is flushed when the file closes at the end of the scope.
void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// What came back, whether the client returned a response or threw a refusal. A body that is not a
// JSON object is left as an empty one.
struct Answer
{
    int status = 0;
    QJsonObject body;
};

class CollectionRoutesTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        writeFile(m_data.filePath("manifest.json"), manifest);
        writeFile(m_data.filePath("demo/things.json"), things);
        writeFile(m_data.filePath("demo/setup.json"), R"([{"id": 1, "color": "#0F766E"}])");
        // Comes last because loading reads the files just written.
        start(m_context);
    }

    // Loads the test's data folder into `context` and signs in with it.
    void start(dev::DevContext& context)
    {
        // The folder has to be known before loadArea looks for the manifest and the area's files.
        context.setDataDir(m_data.path());
        context.loadArea("demo");
        // The data files hold no users, so the one the session is opened for is put into the store
        // first.
        context.store().load("users", QJsonArray { QJsonObject { { "id", 1 } } });
        // Replaces the token of an earlier start, so send() signs in to the context started last.
        m_token = context.openSession("1").toUtf8();
    }

    // Takes the request by value: the header goes on a copy, and the caller's request stays as it
    // was. A refusal becomes an Answer with its status, so tests can compare 404 or 503 directly.
    // Pass false for signedIn to send no token.
    Answer send(ApiRequest request, bool signedIn = true)
    {
        if (signedIn)
            request.withHeader("Authorization", "Bearer " + m_token);
        try {
            const ApiResponse response = waitForTask(scope().read(httpClientProvider).send(std::move(request)));
            return { response.status, response.json.toObject() };
        } catch (const RequestFailure& failure) {
            return { failure.status(), failure.body().toObject() };
        }
    }

    // Members are destroyed in reverse order, so the context goes before the folder its data came
    // from.
    QTemporaryDir m_data;
    dev::DevContext m_context { service() };
    QByteArray m_token;
};

// Turns number and text ids into the same form, 4 into "4" and "e5" into "e5", and keeps their
// order, so the comparisons check the order of a page as well as its contents.
QStringList idsOf(const QJsonValue& records)
{
    QStringList ids;
    for (const QJsonValue& record : records.toArray())
        ids.append(dev::DemoStore::idText(record.toObject().value("id")));
    return ids;
}

QString nameOf(const QJsonValue& record) { return record.toObject().value("name").toString(); }

} // namespace

TEST_F(CollectionRoutesTest, ListsFilterAndPage)
{
    using Query = QList<QPair<QString, QString>>;
    // Each case gives a query, the ids expected in order, and all that the answer may hold besides
    // the list and its extras.
    const struct
    {
        const char* path;
        Query query;
        QStringList ids;
        // The total counts the records that pass the filters, before paging: active=1 leaves 1, 2
        // and 4, so with limit=2 the ids are 1 and 2 but the total is 3. Page 2 of size 2 skips
        // two records and gives 3 and 4. Page 9 is past the end and gives an empty list with
        // status 200. The page and its size are answered only in the cases that ask for them.
        QJsonObject paging;
    } cases[] = {
        { "/v1/things", {}, { "1", "2", "3", "4", "e5" }, { { "total", 5 } } },
        { "/v1/things", { { "q", "ALF" } }, { "3" }, { { "total", 1 } } },
        { "/v1/things", { { "q", "y-" } }, { "3", "4" }, { { "total", 2 } } },
        { "/v1/things", { { "kind", "b" } }, { "2", "4" }, { { "total", 2 } } },
        { "/v1/things", { { "active", "1" } }, { "1", "2", "4" }, { { "total", 3 } } },
        { "/v1/things", { { "active", "0" }, { "kind", "a" } }, { "3", "e5" }, { { "total", 2 } } },
        { "/v1/things", { { "per_page", "2" }, { "page", "2" } }, { "3", "4" },
            { { "total", 5 }, { "page", 2 }, { "per_page", 2 } } },
        { "/v1/things", { { "per_page", "2" }, { "page", "9" } }, {},
            { { "total", 5 }, { "page", 9 }, { "per_page", 2 } } },
        { "/v1/things", { { "limit", "2" }, { "active", "1" } }, { "1", "2" }, { { "total", 3 } } },
        { "/v1/rows", { { "offset", "3" } }, { "4", "e5" }, { { "total", 5 } } },
        { "/v1/rows", { { "offset", "1" }, { "limit", "2" } }, { "2", "3" }, { { "total", 5 } } },
    };
    for (const auto& c : cases) {
        ApiQuery query;
        for (const auto& [key, value] : c.query)
            query.add(key, value);
        SCOPED_TRACE(std::string(c.path) + '?' + query.toUrlQuery().toString().toStdString());
        const Answer answer = send(ApiRequest::get(QString::fromLatin1(c.path)).withQuery(query));
        ASSERT_EQ(answer.status, 200);
        // A copy to take the known keys out of. What remains is compared whole, so a key that is
        // missing or not expected fails the case.
        QJsonObject rest = answer.body;
        // Both paths serve the same records, and only the list key tells their answers apart.
        const QString key = rest.contains("rows") ? QStringLiteral("rows") : QStringLiteral("things");
        EXPECT_EQ(idsOf(rest.take(key)), c.ids);
        // Only the "things" entry has list_extra. If "kinds" turned up under "rows", it would stay
        // in rest and fail the last comparison.
        if (key == u"things") {
            EXPECT_EQ(rest.take("kinds"), QJsonValue(QJsonArray { "a", "b" }));
        }
        EXPECT_EQ(rest, c.paging);
    }
}

TEST_F(CollectionRoutesTest, RecordsAreReadCreatedChangedAndDeleted)
{
    EXPECT_EQ(nameOf(send(ApiRequest::get("/v1/things/e5")).body.value("thing")), QStringLiteral("Epsilon"));
    // This entry has no item_key, so the record is the body itself and not wrapped as it is above.
    // No record has a group field, and the 7 in the path does not narrow the search.
    EXPECT_EQ(nameOf(send(ApiRequest::get("/v1/groups/7/things/2")).body), QStringLiteral("Beta"));

    const Answer created = send(ApiRequest::post("/v1/things").withBody(QJsonObject { { "name", "Zeta" } }));
    ASSERT_EQ(created.status, 200);
    // The service picks the new id, which may be a number or a text, so it is turned into text
    // before it goes into a path.
    const QString id = dev::DemoStore::idText(created.body.value("thing").toObject().value("id"));
    // An id already in use would let the read below find an older record.
    EXPECT_FALSE(QStringList({ "1", "2", "3", "4" }).contains(id));
    EXPECT_EQ(nameOf(send(ApiRequest::get("/v1/things/" + id)).body.value("thing")), QStringLiteral("Zeta"));

    // Only the name is sent. The code is still X-20 afterwards, so a change is merged into the
    // record and does not replace it.
    const Answer changed = send(ApiRequest::put("/v1/things/2").withBody(QJsonObject { { "name", "Beta 2" } }));
    EXPECT_EQ(nameOf(changed.body.value("thing")), QStringLiteral("Beta 2"));
    EXPECT_EQ(changed.body.value("thing").toObject().value("code").toString(), QStringLiteral("X-20"));

    EXPECT_EQ(send(ApiRequest::del("/v1/things/2")).status, 204);
    // The first three cases count on the deletion above. The last two are refused although record
    // 1 exists, because the "rows" entry allows nothing but listing.
    const struct
    {
        ApiRequest request;
        int status;
    } refused[] = {
        { ApiRequest::get("/v1/things/2"), 404 },
        { ApiRequest::put("/v1/things/2").withBody(QJsonObject { { "name", "x" } }), 404 },
        { ApiRequest::del("/v1/things/2"), 404 },
        { ApiRequest::get("/v1/rows/1"), 404 },
        { ApiRequest::post("/v1/rows"), 404 },
    };
    for (const auto& [request, status] : refused)
        EXPECT_EQ(send(request).status, status) << request.path.toStdString();
    // Sent without a token: the same list that signed-in requests may read answers 401.
    EXPECT_EQ(send(ApiRequest::get("/v1/things"), false).status, 401);
}

TEST_F(CollectionRoutesTest, ASingletonIsReadAndChangedAtItsPath)
{
    // The data file holds an array with one record, yet the path takes no id and the answer gives
    // that record under "settings".
    const auto color
        = [](const Answer& answer) { return answer.body.value("settings").toObject().value("color").toString(); };
    EXPECT_EQ(color(send(ApiRequest::get("/v1/setup"))), QStringLiteral("#0F766E"));
    EXPECT_EQ(color(send(ApiRequest::put("/v1/setup").withBody(QJsonObject { { "color", "#000000" } }))),
        QStringLiteral("#000000"));
    // Reads once more, because the answer to the change alone would not show that it was stored.
    EXPECT_EQ(color(send(ApiRequest::get("/v1/setup"))), QStringLiteral("#000000"));
}

TEST_F(CollectionRoutesTest, AReadSwitchOnARecordFailsItsReadsAndNeverShows)
{
    // First the switch is present but off: reads have to work, and the field itself must not reach
    // the client.
    m_context.store().update("things", "2", { { "demo_fail_reads", false } });
    const Answer listed = send(ApiRequest::get("/v1/things"));
    ASSERT_EQ(listed.status, 200);
    // The list keeps the order of the file, so index 1 is record 2.
    EXPECT_FALSE(listed.body.value("things").toArray().at(1).toObject().contains("demo_fail_reads"));
    EXPECT_FALSE(send(ApiRequest::get("/v1/things/2")).body.value("thing").toObject().contains("demo_fail_reads"));

    // One switched record is enough to fail the lists it belongs to. "/v1/rows" fails as well,
    // since it serves the same collection.
    m_context.store().update("things", "2", { { "demo_fail_reads", true } });
    m_context.store().update("setup", "1", { { "demo_fail_reads", true } });
    const char* const reads[] = { "/v1/things", "/v1/rows", "/v1/things/2", "/v1/setup" };
    for (const char* path : reads) {
        SCOPED_TRACE(path);
        EXPECT_EQ(send(ApiRequest::get(QString::fromLatin1(path))).status, 503);
    }
    EXPECT_EQ(send(ApiRequest::get("/v1/things/1")).status, 200) << "another record still reads";
}

TEST(DevServiceData, BrokenDataStopsTheLoadNamingTheProblem)
{
    // Each case breaks one file and names a part of the message that should point to the problem:
    // an unknown operation, a missing path, an unknown paging, or the file whose JSON is cut short
    // or of the wrong shape.
    const struct
    {
        const char* file;
        const char* text;
        const char* problem;
    } cases[] = {
        { "manifest.json", R"({"demo": [{"path": "x", "collection": "x", "operations": ["patch"]}]})", "patch" },
        { "manifest.json", R"({"demo": [{"collection": "x"}]})", "needs a path" },
        { "manifest.json", R"({"demo": [{"path": "x", "collection": "x", "paging": "cursor"}]})", "cursor" },
        { "manifest.json", R"([])", "manifest.json" },
        { "demo/things.json", R"([{"id": 1,]")", "things.json" },
        { "demo/things.json", R"({"id": 1})", "things.json" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QTemporaryDir data;
        // A valid manifest is written first, so a broken data file is the only fault in its case.
        // The manifest cases overwrite it on the next line.
        writeFile(data.filePath("manifest.json"), "{}");
        writeFile(data.filePath(QString::fromLatin1(c.file)), c.text);
        FakeService service;
        dev::DevContext context(service);
        context.setDataDir(data.path());
        try {
            context.loadArea("demo");
            // Reached only if loadArea did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "the data was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String(c.problem))) << error.what();
        }
    }
    FakeService service;
    dev::DevContext context(service);
    context.setDataDir(QStringLiteral("/no/such/folder"));
    EXPECT_THROW(context.loadArea("demo"), std::runtime_error);
}

TEST_F(CollectionRoutesTest, AnEditedDataFileIsServedAfterARestart)
{
    // Shows that the old text was being served before the file is edited.
    EXPECT_EQ(nameOf(send(ApiRequest::get("/v1/things/2")).body.value("thing")), QStringLiteral("Beta"));
    QByteArray edited = things;
    // The quotes are part of the match, so only the name of record 2 changes.
    edited.replace("\"Beta\"", "\"Beta editado\"");
    writeFile(m_data.filePath("demo/things.json"), edited);

    // The service outlives the restart, so the first context's routes are cleared before the
    // second registers the same paths.
    service().clearRoutes();
    dev::DevContext restarted { service() };
    // Signs in again as well, because the session opened before belongs to the first context.
    start(restarted);
    EXPECT_EQ(nameOf(send(ApiRequest::get("/v1/things/2")).body.value("thing")), QStringLiteral("Beta editado"));
}

// The demo area of `folder` loaded by a context of its own, sharing `cache` with the others, at `now` if given.
struct CachedDemoLoad
{
    CachedDemoLoad(const QString& folder, dev::DemoFileCache& cache, std::optional<QDateTime> now = std::nullopt)
        : context(service)
    {
        // Folder, cache and clock are set before the load, since loading is what reads the files
        // and turns dates such as "@today" into real ones.
        context.setDataDir(folder);
        context.setFileCache(&cache);
        if (now)
            context.clock().setSource([at = *now] { return at; });
        context.loadArea("demo");
    }

    // Declared before the context, which is constructed with it. Swapping the two members would
    // hand over a service not yet constructed.
    FakeService service;
    dev::DevContext context;
};

TEST(DevServiceData, ContextsSharingParsedFilesStillSeeAnEditedFile)
{
    QTemporaryDir data;
    writeFile(data.filePath("manifest.json"), "{}");
    writeFile(data.filePath("demo/things.json"), things);
    dev::DemoFileCache cache;
    // Each call builds a new context and drops it on return, so only the cache is carried from one
    // load to the next. A missing record gives an empty name, which fails the comparison without
    // reading an empty optional.
    const auto load = [&] {
        CachedDemoLoad loaded(data.path(), cache);
        return loaded.context.store().find("things", "2").value_or(QJsonObject()).value("name").toString();
    };
    EXPECT_EQ(load(), QStringLiteral("Beta"));
    EXPECT_EQ(load(), QStringLiteral("Beta")) << "answered from the cache";
    QByteArray edited = things;
    edited.replace("\"Beta\"", "\"Beta editado\"");
    writeFile(data.filePath("demo/things.json"), edited);
    EXPECT_EQ(load(), QStringLiteral("Beta editado"));
}

// At one moment, as most tests load the clinic: the area's records are then kept whole between loads.
TEST(DevServiceData, ContextsSharingAnAreaAtOneMomentSeeItsFilesEditedAddedAndTurnedIntoLinksOut)
{
    QTemporaryDir outside;
    writeFile(outside.filePath("secret.json"), R"([{"id": 9}])");
    QTemporaryDir data;
    writeFile(data.filePath("manifest.json"), "{}");
    writeFile(data.filePath("demo/things.json"), things);
    dev::DemoFileCache cache;
    // One fixed moment for all the loads, so that a difference between them can come only from the
    // files.
    const QDateTime now(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC);
    const auto load = [&] {
        CachedDemoLoad loaded(data.path(), cache, now);
        const dev::DemoStore& store = loaded.context.store();
        // Sums up the store as the name of record 2, the number of things and the number of "more"
        // records: "Beta 5 0" means five things and no second file.
        return QStringLiteral("%1 %2 %3")
            .arg(store.find("things", "2").value_or(QJsonObject()).value("name").toString())
            .arg(store.all("things").size())
            .arg(store.all("more").size());
    };
    EXPECT_EQ(load(), QStringLiteral("Beta 5 0"));
    EXPECT_EQ(load(), QStringLiteral("Beta 5 0")) << "answered from the cache";
    QByteArray edited = things;
    edited.replace("\"Beta\"", "\"Beta editado\"");
    writeFile(data.filePath("demo/things.json"), edited);
    EXPECT_EQ(load(), QStringLiteral("Beta editado 5 0")) << "a file edited in place";
    writeFile(data.filePath("demo/more.json"), R"([{"id": 1}])");
    EXPECT_EQ(load(), QStringLiteral("Beta editado 5 1")) << "a file added to the area";
    // QFile::link does not overwrite, so the plain file has to go before a link can take its name.
    ASSERT_TRUE(QFile::remove(data.filePath("demo/more.json")));
    ASSERT_TRUE(QFile::link(outside.filePath("secret.json"), data.filePath("demo/more.json")));
    // The cache has already seen a proper file under this name. The load must still notice the
    // link and throw, and not answer with the records it kept.
    EXPECT_THROW(load(), std::runtime_error) << "the same name now leads outside";
}

TEST(DevServiceData, ContextsSharingParsedFilesResolveDatesAtTheirOwnMomentAndKeepTheirOwnEdits)
{
    QTemporaryDir data;
    writeFile(data.filePath("manifest.json"), "{}");
    writeFile(data.filePath("demo/visits.json"), R"([{"id": 1, "day": "@today+1d", "at": "@now-2h"}])");
    dev::DemoFileCache cache;
    const auto load = [&](const QDateTime& now, const QString& renamedTo) -> QString {
        CachedDemoLoad loaded(data.path(), cache, now);
        dev::DemoStore& store = loaded.context.store();
        // A copy taken before the edit, so the returned text shows the dates as loaded even when
        // this call goes on to change the record.
        const QJsonObject visit = store.find("visits", "1").value_or(QJsonObject());
        if (!renamedTo.isEmpty())
            store.update("visits", "1", QJsonObject { { "day", renamedTo } });
        return visit.value("day").toString() + u' ' + visit.value("at").toString();
    };
    // At noon on 10 March, "@today+1d" gives 2025-03-11 and "@now-2h" gives 10:00 UTC the same
    // day.
    const QDateTime monday(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC);
    const QDateTime tuesday = monday.addDays(1);
    EXPECT_EQ(load(monday, QStringLiteral("edited")), QStringLiteral("2025-03-11 2025-03-10T10:00:00Z"));
    EXPECT_EQ(load(tuesday, {}), QStringLiteral("2025-03-12 2025-03-11T10:00:00Z")) << "another moment";
    // The same moment as the first load, whose edit would show here as "edited" if both stores
    // shared their records.
    EXPECT_EQ(load(monday, {}), QStringLiteral("2025-03-11 2025-03-10T10:00:00Z")) << "not the first one's edit";
    // The day is unchanged but the time moves to 10:01, so dates kept for a whole day would be
    // wrong here.
    EXPECT_EQ(load(monday.addSecs(60), {}), QStringLiteral("2025-03-11 2025-03-10T10:01:00Z")) << "a minute on";
}

TEST(DevServiceData, StoreFindsEachRecordThroughRemovalsCreationsAndUpdates)
{
    dev::DemoStore store;
    store.load("things", QJsonDocument::fromJson(things).array());
    // A second load adds to the collection and does not replace it, which leaves two records with
    // id 2.
    store.load("things", QJsonArray { QJsonObject { { "id", 2 }, { "name", "Beta again" } } });
    EXPECT_EQ(store.find("things", "2")->value("name"), QStringLiteral("Beta")) << "the first of equal ids";
    // Taking out the first record moves the rest up, Delta from index 3 to 2. A lookup that
    // remembers positions has to follow.
    ASSERT_TRUE(store.remove("things", "1"));
    EXPECT_FALSE(store.find("things", "1"));
    EXPECT_EQ(store.find("things", "4")->value("name"), QStringLiteral("Delta")) << "a later record moved up";
    const QString created
        = dev::DemoStore::idText(store.create("things", QJsonObject { { "name", "Novo" } }).value("id"));
    ASSERT_TRUE(store.update("things", "3", QJsonObject { { "name", "Gama" } }));
    EXPECT_EQ(store.find("things", created)->value("name"), QStringLiteral("Novo"));
    EXPECT_EQ(store.find("things", "3")->value("name"), QStringLiteral("Gama"));
    // Unlike load, this drops the records that were there: id 2 is gone afterwards, in both its
    // copies.
    store.replaceAll("things", QJsonArray { QJsonObject { { "id", "x" } } });
    EXPECT_FALSE(store.find("things", "2"));
    EXPECT_TRUE(store.find("things", "x"));
}

TEST(DevServiceData, AnAreaMadeOfDataAloneIsLoadedWithTheOthers)
{
    QTemporaryDir data;
    // Three kinds of area: "demo" is in the manifest with no paths, "extra" has one, and "loose"
    // exists only as a folder. Each file's name gives its collection.
    writeFile(data.filePath("manifest.json"),
        R"({"demo": [], "extra": [{"path": "extras", "collection": "extras", "operations": ["list"]}]})");
    writeFile(data.filePath("demo/things.json"), things);
    writeFile(data.filePath("extra/extras.json"), R"([{"id": 1}])");
    writeFile(data.filePath("loose/notes.json"), R"([{"id": 1}, {"id": 2}])");
    FakeService service;
    dev::DevContext context(service);
    context.setDataDir(data.path());
    context.loadArea("demo");
    // Has to pass over "demo", which is already loaded: five things are expected below, not ten.
    context.loadOtherAreas();
    EXPECT_EQ(context.store().all("things").size(), 5);
    EXPECT_EQ(context.store().all("extras").size(), 1);
    EXPECT_EQ(context.store().all("notes").size(), 2);
    // Asking for a loaded area by name is an error, and its records are not added a second time.
    EXPECT_THROW(context.loadArea("demo"), std::runtime_error);
}

TEST(DevServiceData, TheFolderComesFromTheVariableElseFromTheClone)
{
    // The environment belongs to the whole process, so the value is kept and put back at the end
    // for the tests that follow.
    const QByteArray saved = qgetenv("ORAVELA_DEVSERVICE_DATA");
    qunsetenv("ORAVELA_DEVSERVICE_DATA");
    EXPECT_TRUE(QFileInfo(QDir(dev::DataFolder::defaultPath()).filePath("manifest.json")).isFile())
        << dev::DataFolder::defaultPath().toStdString();

    QTemporaryDir data;
    writeFile(data.filePath("manifest.json"), "{}");
    writeFile(data.filePath("demo/things.json"), things);
    qputenv("ORAVELA_DEVSERVICE_DATA", data.path().toUtf8());
    FakeService service;
    dev::DevContext context(service);
    // No setDataDir here: the folder can come only from the variable.
    context.loadArea("demo");
    EXPECT_EQ(context.store().all("things").size(), 5);
    // qgetenv gives a null array for a variable that was not set. It is then removed again, not
    // left behind as an empty one.
    if (saved.isNull())
        qunsetenv("ORAVELA_DEVSERVICE_DATA");
    else
        qputenv("ORAVELA_DEVSERVICE_DATA", saved);
}

TEST(DevServiceData, NothingOutsideTheFolderIsRead)
{
    QTemporaryDir outside;
    writeFile(outside.filePath("demo/things.json"), things);
    writeFile(outside.filePath("secret.json"), "[]");
    QTemporaryDir data;
    writeFile(data.filePath("manifest.json"), "{}");
    ASSERT_TRUE(QDir(data.path()).mkpath("links"));
    ASSERT_TRUE(QFile::link(outside.filePath("secret.json"), data.filePath("links/secret.json")));

    // Both temporary folders have the same parent, so this path climbs out of the data folder and
    // down to files that do exist. The refusal is therefore not just for a missing folder.
    const QString outsideDemo = QStringLiteral("../%1/demo").arg(QFileInfo(outside.path()).fileName());
    // Three ways out of the folder: a relative path that climbs, an absolute path, and an ordinary
    // area holding a link to a file outside.
    for (const QString& area : { outsideDemo, outside.filePath("demo"), QStringLiteral("links") }) {
        SCOPED_TRACE(area.toStdString());
        FakeService service;
        dev::DevContext context(service);
        context.setDataDir(data.path());
        EXPECT_THROW(context.loadArea(area), std::runtime_error);
        // After the refusal the store must not hold the outside records either, as it would if
        // they were loaded before the path was checked.
        EXPECT_TRUE(context.store().all("things").isEmpty());
        EXPECT_TRUE(context.store().all("secret").isEmpty());
    }
}
