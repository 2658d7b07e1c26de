// The updater's input side: version order, which feed asset is offered, what a download must match before
// anything is launched and the exact arguments the update program receives; the minimum-version test and
// which changelog entries are offered.

#include "core/api/request_failure.h"
#include "core/update/changelog_service.h"
#include "core/update/min_version.h"
#include "core/update/release_feed.h"
#include "core/update/update_service.h"
#include "core/update/version_order.h"

#include "service_fixture.h"
#include "stalled_listener.h"
#include "wait_for.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The hash and the size used in the feeds are computed from these bytes, so a package served with
// them passes the check.
const QByteArray updatePackageBytes("package bytes of the new version");

// toHex writes lower-case digits, the form in which pickRelease is expected to return a hash.
QString updatePackageHash() { return QCryptographicHash::hash(updatePackageBytes, QCryptographicHash::Sha256).toHex(); }

// Hash, size and type are free arguments, so that a test can spoil one of them and leave the rest
// valid.
QJsonObject updateAsset(
    const QString& version, const QString& fileName, const QString& hash, qint64 size, const QString& type = "Full")
{
    return { { "Type", type }, { "Version", version }, { "FileName", fileName }, { "SHA256", hash }, { "Size", size } };
}

class UpdateServiceTest : public ServiceTest
{
protected:
    // Ends in two slashes while the answers are registered under /releases/win/ with one, so
    // UpdateService has to trim the address before its requests match.
    QString base() { return QStringLiteral("http://127.0.0.1:%1/releases/win//").arg(service().port()); }
    QTemporaryDir m_folder;
};

} // namespace

// One order underneath both: for every pair of releases the minimum-version test says "below" exactly when the
// order says -1; a text that is no release is not ordered, and blocks only as dot-joined whole numbers (its
// build number left out) below the minimum, as `bBelowA` marks.
TEST(VersionOrder, CompareAndTheMinimumAgreeForEveryPair)
{
    // Missing parts count as zero and the number after a plus is left out. Parts compare as
    // numbers, so 1.10.0 is above 1.9.9. A pre-release sorts below its release; its dotted pieces
    // compare one by one, numbers by value, a number below a word, and a longer list above the one
    // it extends. A pre-release text of 24 letters is still ordered, one of 25 is not.
    const struct
    {
        const char* a;
        const char* b;
        // The sign of `a` against `b`, empty when either text is no release.
        std::optional<int> order;
        // Read only when `order` is empty. With a = "9" the text is no release, yet as a minimum
        // it still blocks 1.0.0.
        bool bBelowA = false;
    } cases[] = {
        { "1.2.3", "1.2.3", 0 },
        { "1.2", "1.2.0", 0 },
        { "1.2.3.4", "1.2.3.9", -1 },
        { "1.0.53", "1.0.53.1", -1 },
        { "1.0.53", "1.1", -1 },
        { "1.0.53", "0.9", 1 },
        { "1.2.3+45", "1.2.3", 0 },
        { "1.0.53+76", "1.0.54", -1 },
        { " 1.0.9 ", "1.0.10", -1 },
        { "1.2.3-beta", "1.2.3", -1 },
        { "1.2.3-beta", "1.2.3-alpha", 1 },
        { "1.2.3-rc.10", "1.2.3-rc.9", 1 },
        { "1.2.3-rc.1", "1.2.3-rc.1.1", -1 },
        { "1.2.3-1", "1.2.3-alpha", -1 },
        { "1.2.3-rc.010", "1.2.3-rc.9", 1 },
        { "1.0.54-beta+7", "1.0.53", 1 },
        { "1.0.54", "1.0.54-beta", 1 },
        { "1.2.3-beta", "9.0.0", -1 },
        { "1.10.0", "1.9.9", 1 },
        { "2.0.0", "10.0.0", -1 },
        { "1.02.3", "1.2.3", 0 },
        { "999999999.0.0", "1.0.0", 1 },
        // No releases: nothing to order; whole numbers still block.
        { "99999999999999999999.0.0", "1.0.0", std::nullopt },
        { "1.0.0", "99999999999999999999.0.0", std::nullopt },
        { "1.2.99999999999999999999", "1.2.3", std::nullopt },
        { "v2.0.0+evil", "1.0.0", std::nullopt },
        { "v1.2.3", "1.2.3", std::nullopt },
        { "2.0.0+evil", "1.0.0", std::nullopt, true },
        { "9", "1.0.0", std::nullopt, true },
        { "1.x.3", "1.0.3", std::nullopt },
        { "1.0.53", "", std::nullopt },
        { "", "1.0.0", std::nullopt },
        { "1.0.53", "1.a", std::nullopt },
        { "1.2.3.4.5", "1.2.3", std::nullopt, true },
        { "1.2.3-", "1.2.3", std::nullopt },
        { "1.2.3-rc..1", "1.2.3", std::nullopt },
        { "1.2.3-rc_1", "1.2.3", std::nullopt },
        { "1.2.3-abcdefghijklmnopqrstuvwxy", "1.2.3", std::nullopt },
        { "1.2.3-abcdefghijklmnopqrstuvwx", "1.2.3", -1 },
        { "1.2.3\n", "1.2.3", 0 },
        { "1 .2.3", "1.2.3", std::nullopt },
    };
    // An overlong pre-release must be refused by the parser and by the comparison alike, not
    // merely sorted somewhere.
    const QString longPreRelease = QStringLiteral("2.0.0-") + QString(10 * 1024, u'a');
    EXPECT_FALSE(parseAppVersion(longPreRelease));
    EXPECT_FALSE(compareVersions(longPreRelease, QStringLiteral("1.0.0")));
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(compareVersions(a, b), c.order);
        // Swapping the two must flip the sign, and a pair without an order has none in either
        // direction.
        EXPECT_EQ(compareVersions(b, a), c.order ? std::optional(-*c.order) : std::nullopt);
        // An empty `order` never equals -1, so an unordered pair expects false here; the opposite
        // direction is the one that `bBelowA` describes.
        EXPECT_EQ(isBelowMinVersion(a, b), c.order == -1);
        EXPECT_EQ(isBelowMinVersion(b, a), c.order ? *c.order == 1 : c.bBelowA);
    }
}

TEST(ReleaseFeed, OffersTheNewestCheckableFullRelease)
{
    const QString hash = updatePackageHash();
    // Versions above 1.1.0 each fail on one point: a delta type, a missing or short hash, a name
    // with a path in it, or a size of zero. The plain string among the assets must be skipped
    // without spoiling the feed. That leaves 1.0.9 and 1.1.0, of which the higher is offered.
    const QJsonObject feed { { "Assets",
        QJsonArray { updateAsset("1.0.9", "a-1.0.9-full.nupkg", hash, 10),
            updateAsset("1.2.0", "a-1.2.0-delta.nupkg", hash, 10, "Delta"),
            updateAsset("1.1.0", "a-1.1.0-full.nupkg", hash.toUpper(), 10), "not an object",
            updateAsset("1.3.0", "a-1.3.0-full.nupkg", "", 10), updateAsset("1.4.0", "../evil.nupkg", hash, 10),
            updateAsset("1.5.0", "sub/evil.nupkg", hash, 10), updateAsset("1.6.0", "..\\evil.nupkg", hash, 10),
            updateAsset("1.7.0", "a-1.7.0-full.nupkg", "abc", 10),
            updateAsset("1.8.0", "a-1.8.0-full.nupkg", hash, 0) } } };
    const std::optional<UpdateInfo> picked = pickRelease(feed, "1.0.5", "https://x.test/releases/win///");
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->version, "1.1.0");
    // The three slashes at the end of the address shrink to one before the file name is added.
    EXPECT_EQ(picked->url, "https://x.test/releases/win/a-1.1.0-full.nupkg");
    // The feed gave this hash in upper case; it must come back in lower case.
    EXPECT_EQ(picked->sha256, hash);
    // An equal version is not newer, so nothing is offered.
    EXPECT_FALSE(pickRelease(feed, "1.1.0", "https://x.test"));
    // A development build's version names no release: the newest is offered, as with none.
    EXPECT_EQ(pickRelease(feed, "build-local", "https://x.test").value_or(UpdateInfo {}).version, "1.1.0");
    EXPECT_EQ(releaseFeedUrl("https://x.test/releases/win//"), "https://x.test/releases/win/releases.win.json");

    // Keys and type in lower case and a size written as text are accepted too. The empty installed
    // version in the call below makes any release count as newer.
    const QJsonObject lower { { "assets",
        QJsonArray { QJsonObject { { "type", "full" }, { "version", "2.0.0" }, { "fileName", "b.nupkg" },
            { "sha256", hash }, { "size", "10" } } } } };
    // The fallback to an empty UpdateInfo turns a missing pick into a readable mismatch instead of
    // a dereference of an empty optional.
    EXPECT_EQ(pickRelease(lower, "", "https://x.test").value_or(UpdateInfo {}).fileName, "b.nupkg");
}

TEST(ReleaseFeed, AssetsWithUnsafeNamesOrUnreadableVersionsAreNotOffered)
{
    const QString hash = updatePackageHash();
    // Each row spoils one thing in an asset that would otherwise be offered. Windows reserves
    // device names even with an extension, a blank or a superscript digit. The direction mark
    // makes "a", mark, "gkpun.exe" display as "aexe.nupkg" although the file is an .exe. A
    // question mark or hash would begin a query or fragment in the download address. The first
    // version is 2 to the power of 64, one more than 64 bits hold.
    const struct
    {
        const char* what;
        QString version;
        QString fileName;
    } cases[] = {
        { "a dot", "2.0.0", "." },
        { "a device name", "2.0.0", "CON.nupkg" },
        { "a device name with blanks", "2.0.0", "nul .nupkg" },
        { "a device name with a superscript digit", "2.0.0", QStringLiteral("COM\u00B9.nupkg") },
        { "a console device", "2.0.0", "CONOUT$.nupkg" },
        { "a control character", "2.0.0", QStringLiteral("a\u0001.nupkg") },
        { "a direction mark", "2.0.0", QStringLiteral("a\u202Egkpun.exe") },
        { "a question mark", "2.0.0", "a?.nupkg" },
        { "a hash", "2.0.0", "a#.nupkg" },
        { "a very long name", "2.0.0", QString(10000, u'a') + ".nupkg" },
        { "a version past 64 bits", "18446744073709551616.0.0", "a.nupkg" },
        { "no version", "", "a.nupkg" },
        { "a build word", "v2.0.0+evil", "a.nupkg" },
        { "a single number", "9", "a.nupkg" },
        { "a very long pre-release", "2.0.0-" + QString(10 * 1024, u'a'), "a.nupkg" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QJsonObject feed { { "Assets", QJsonArray { updateAsset(c.version, c.fileName, hash, 10) } } };
        EXPECT_FALSE(pickRelease(feed, "1.0.0", "https://x.test"));
    }
    // The same feed with an ordinary name and version is offered, which shows that the refusals
    // above come from the spoiled field.
    const QJsonObject fine { { "Assets", QJsonArray { updateAsset("2.0.0", "app-2.0.0-full.nupkg", hash, 10) } } };
    EXPECT_TRUE(pickRelease(fine, "1.0.0", "https://x.test"));
}

TEST_F(UpdateServiceTest, AFailedDownloadLeavesAFileOfTheSameNameAndNothingElse)
{
    UpdateService updates(base(), m_folder.path());
    const QString name = QStringLiteral("app-1.2.0-full.nupkg");
    const QString existing = QDir(m_folder.path()).filePath(name);
    QFile before(existing);
    ASSERT_TRUE(before.open(QIODevice::WriteOnly));
    before.write("kept");
    // Closing writes the content out before the download starts and lets the file be opened again
    // for reading below.
    before.close();
    // The service sends far more than the feed declares.
    service().on("GET", "/releases/win/" + name,
        FakeAnswer::text(QByteArray(4 * 1024 * 1024, 'x'), 200, "application/octet-stream"));
    // Declares 1300 bytes while 4 MiB are sent, so the download has to fail. The bytes received
    // until then must not go straight into the file that already has this name.
    UpdateInfo oversized { .version = "1.2.0",
        .fileName = name,
        .url = QStringLiteral("http://127.0.0.1:%1/releases/win/%2").arg(service().port()).arg(name),
        .sha256 = updatePackageHash(),
        .size = 1300 };
    // waitForTask throws again what the task threw, which is how these tests see a failure.
    EXPECT_THROW(waitForTask(updates.download(oversized, {})), PlainFailure);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    EXPECT_EQ(before.readAll(), "kept");
    // Hidden files are listed as well, so a forgotten partial download would show up whatever its
    // name.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { name });
}

// A feed that cannot be fetched or read fails the check; only a readable feed without a newer release says
// there is none.
TEST_F(UpdateServiceTest, AnUnreadableFeedFailsTheCheckRatherThanOfferingNothing)
{
    // The redirect leads to a plain http address on another host, and the check must fail instead
    // of reporting that there is no update.
    FakeAnswer away = FakeAnswer::empty(302);
    away.headers.append(qMakePair(QByteArray("Location"), QByteArray("http://example.com/releases.win.json")));
    const struct
    {
        const char* what;
        FakeAnswer answer;
    } failing[] = {
        { "a web page", FakeAnswer::text("<html>oops</html>", 200, "text/html") },
        { "a list instead of an object", FakeAnswer::json(QJsonArray {}) },
        { "a server error", FakeAnswer::json(QJsonObject {}, 500) },
        { "not found", FakeAnswer::empty(404) },
        { "a connection dropped", FakeAnswer::dropped() },
        { "a redirect away from https", away },
        { "releases that are no list", FakeAnswer::json(QJsonObject { { "Assets", "1.2.0" } }) },
        { "releases in an object", FakeAnswer::json(QJsonObject { { "assets", QJsonObject {} } }) },
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.what);
        // Replaces the answer of the row before, as the path is the same for all rows.
        service().replace("GET", "/releases/win/releases.win.json", c.answer);
        // A new service for each row keeps one failure from influencing the next.
        EXPECT_THROW(waitForTask(UpdateService(base(), m_folder.path()).checkForUpdates("1.0.0")), PlainFailure);
    }
    // The scheme alone is enough to fail this check; no answer is prepared for that address.
    EXPECT_THROW(
        waitForTask(UpdateService("ftp://x.test/releases", m_folder.path()).checkForUpdates("1.0.0")), PlainFailure);

    // From here on the feeds are readable, and the result must be an empty optional and not an
    // exception.
    const QJsonObject older { { "Assets",
        QJsonArray { updateAsset("0.9.0", "app-0.9.0-full.nupkg", updatePackageHash(), 10) } } };
    service().replace("GET", "/releases/win/releases.win.json", FakeAnswer::json(older));
    EXPECT_EQ(waitForTask(UpdateService(base(), m_folder.path()).checkForUpdates("1.0.0")), std::nullopt);
    // No releases at all is a readable feed too.
    service().replace(
        "GET", "/releases/win/releases.win.json", FakeAnswer::json(QJsonObject { { "Assets", QJsonValue() } }));
    // A null under "Assets" counts as an empty list, whereas the string and the object in the
    // table above are failures.
    EXPECT_EQ(waitForTask(UpdateService(base(), m_folder.path()).checkForUpdates("1.0.0")), std::nullopt);
}

// A release site that cannot be reached ends the check and the download at the connect limit, not after the five
// minutes of silence an answer may take; a download that never came is told as such, not as a package that failed
// its check.
TEST_F(UpdateServiceTest, AnUnreachableReleaseSiteFailsAtTheConnectLimit)
{
    StalledListener unreachable(StalledListener::Mode::QueueFull);
    ASSERT_TRUE(unreachable.isListening());
    const QString site = unreachable.origin().toString() + QStringLiteral("/releases/win");
    // The third argument is the connect limit, set to 150 ms so that both waits below end quickly.
    UpdateService updates(site, m_folder.path(), std::chrono::milliseconds(150));
    EXPECT_THROW(waitForTask(updates.checkForUpdates("1.0.0")), PlainFailure);

    // Hash and size are the right ones, so only the connection can be what fails.
    const UpdateInfo release { .version = "1.2.0",
        .fileName = "app-1.2.0-full.nupkg",
        .url = site + QStringLiteral("/app-1.2.0-full.nupkg"),
        .sha256 = updatePackageHash(),
        .size = updatePackageBytes.size() };
    // Written as try and catch because the message matters as well as the type. ADD_FAILURE covers
    // the case in which nothing is thrown.
    try {
        waitForTask(updates.download(release, {}));
        ADD_FAILURE() << "downloaded from nowhere";
    } catch (const PlainFailure& failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("Não foi possível baixar o pacote de atualização."));
    }
    // Not even an empty or hidden partial file may remain after a connection that never came
    // about.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(UpdateServiceTest, OnlyAMatchingPackageIsKeptAndHandedToTheUpdateProgram)
{
    UpdateService updates(base(), m_folder.path());
    service().on("GET", "/releases/win/releases.win.json",
        FakeAnswer::json(QJsonObject { { "Assets",
            QJsonArray {
                updateAsset("1.2.0", "app-1.2.0-full.nupkg", updatePackageHash(), updatePackageBytes.size()) } } }));
    service().on("GET", "/releases/win/app-1.2.0-full.nupkg",
        FakeAnswer::text(updatePackageBytes, 200, "application/octet-stream"));
    const std::optional<UpdateInfo> release = waitForTask(updates.checkForUpdates("1.1.9"));
    // Stops the test when nothing is offered, since everything below copies or dereferences
    // `release`.
    ASSERT_TRUE(release);

    // A package whose hash differs from the feed's is deleted and refused.
    UpdateInfo tampered = *release;
    // 64 characters is the proper length for a SHA-256 text, so the refusal has to come from
    // comparing it with the downloaded bytes.
    tampered.sha256 = QString(64, u'0');
    EXPECT_THROW(waitForTask(updates.download(tampered, {})), PlainFailure);
    EXPECT_FALSE(QFile::exists(QDir(m_folder.path()).filePath(release->fileName)));
    UpdateInfo resized = *release;
    // The hash still fits here; a declared size that is one byte too large must be enough to
    // refuse the package.
    resized.size += 1;
    EXPECT_THROW(waitForTask(updates.download(resized, {})), PlainFailure);
    UpdateInfo escaping = *release;
    // pickRelease already refuses such names, but an UpdateInfo can be changed afterwards, so
    // download has to check the name again. Hash and size are valid, which leaves the name as the
    // only reason to refuse.
    escaping.fileName = "../outside.nupkg";
    EXPECT_THROW(waitForTask(updates.download(escaping, {})), PlainFailure);
    // This path leads to the parent of the download folder, where nothing may have been written.
    EXPECT_FALSE(QFile::exists(QDir(m_folder.path()).filePath("../outside.nupkg")));

    double lastProgress = 0;
    // A successful download returns the VerifiedPackage that launchUpdater takes, so a refused one
    // leaves nothing to launch. The progress callback may hold a local by reference because
    // waitForTask returns only after the download has ended.
    const VerifiedPackage package
        = waitForTask(updates.download(*release, [&lastProgress](double fraction) { lastProgress = fraction; }));
    EXPECT_EQ(package.path(), QDir(m_folder.path()).filePath("app-1.2.0-full.nupkg"));
    // Progress is a fraction, and the last report must be the full 1.0.
    EXPECT_DOUBLE_EQ(lastProgress, 1.0);

    // The stand-in update program writes its arguments next to itself.
    const QString program = QDir(m_folder.path()).filePath("update-stand-in.sh");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Puts each argument on its own line in a temporary file and then renames it. The rename makes
    // the .args file appear complete, so the wait below cannot end on one that is half written.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
    // Must come before the launch: the content has to be on disk, and Linux refuses to run a file
    // that is still open for writing.
    script.close();
    // A newly written file has no execute permission, and without it the launch would fail.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(UpdateService::launchUpdater(program, package, 4242));
    // launchUpdater does not wait for the program to finish, so the test polls for its output.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(program + ".args"); }));
    QFile args(program + ".args");
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // The process id and the package path must each arrive as one whole argument, in exactly this
    // order.
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split(u'\n', Qt::SkipEmptyParts),
        QStringList({ "apply", "--waitPid", "4242", "--package", package.path() }));
    // A program that cannot be started is reported by the return value, not by an exception.
    EXPECT_FALSE(UpdateService::launchUpdater(QDir(m_folder.path()).filePath("missing"), package, 4242));
}

TEST(MinVersion, BlocksOnlyAVersionBelowAWellFormedMinimum)
{
    // Blocking needs two readable versions: an empty or malformed text on either side gives false.
    // Missing pieces count as zero, so 1.0.53 is below 1.0.53.0.1 because the fifth piece is 0
    // against 1, while 1.0.53.0.0 equals 1.0.53. A ten-digit piece still counts as a number.
    const struct
    {
        const char* installed;
        const char* minimum;
        bool below;
    } cases[] = {
        { "1.0.53", "1.0.53", false },
        { "1.0.53", "1.0.54", true },
        { "1.0.53", "1.1", true },
        { "1.0.53", "1.0.53.1", true },
        { "1.0.53", "0.9", false },
        { "1.0.53+76", "1.0.54", true },
        { "1.0.53+76", "1.0.53", false },
        { "1.0.53", "", false },
        { "1.0.53", "1.a", false },
        { "", "1.0.0", false },
        { " 1.0.9 ", "1.0.10", true },
        { "1.0.53", "1.0.54-beta", true },
        { "1.0.54", "1.0.54-beta", false },
        { "1.0.53", "1.0.54-beta+7", true },
        // A pre-release build is ordered like any other version.
        { "1.2.3-beta", "9.0.0", true },
        { "1.2.3-beta", "1.2.3", true },
        // Whole numbers the update order does not take as a release still count, piece by piece.
        { "1.0.53", "2", true },
        { "3", "2.9", false },
        { "1.0.53", "1.0.53.0.1", true },
        { "1.0.53.0.0", "1.0.53", false },
        { "1.0.53", "1.0.53+7+8", false },
        { "1.0.53", "1.0.9999999999", true },
        { "1.0.53", "1..0", false },
        { "1.0.53", "1.-1", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isBelowMinVersion(c.installed, c.minimum), c.below) << c.installed << " vs " << c.minimum;
}

TEST(Changelog, OffersReleasedEntriesNewerThanTheLastSeenDayByTheirParsedDay)
{
    const QDate today(2026, 12, 17);
    QJsonArray written;
    // Without changes the entry keeps its date and title but has an empty list, which is enough
    // for it to be left out on loading.
    const auto entry = [](const QString& date, const QString& title, bool withChanges = true) {
        QJsonArray changes;
        if (withChanges)
            changes.append(QJsonObject { { "description", title } });
        return QJsonObject { { "date", date }, { "title", title }, { "changes", changes } };
    };
    // Out of order on purpose, with a day written as a date and time, one in the future, one of today and
    // texts that are not days.
    for (int days : { 9, 2, 5, 3, 8, 4, 6, 7 })
        written.append(entry(today.addDays(-days).toString(Qt::ISODate), QStringLiteral("d%1").arg(days)));
    // Only the day of this text counts, which makes it yesterday's entry.
    written.append(entry(QStringLiteral("2026-12-16T09:30:00"), QStringLiteral("d1")));
    written.append(entry(today.toString(Qt::ISODate), QStringLiteral("today")));
    written.append(entry(today.addDays(1).toString(Qt::ISODate), QStringLiteral("tomorrow")));
    // As text this sorts after every real date here, so an order by text instead of by parsed day
    // would bring it to the top.
    written.append(entry(QStringLiteral("9999-breve"), QStringLiteral("unparsable")));
    written.append(entry(QStringLiteral("zzz"), QStringLiteral("sorts last as text")));
    written.append(entry(today.addDays(-1).toString(Qt::ISODate), QStringLiteral("no changes"), false));
    QTemporaryDir folder;
    QFile file(folder.filePath("changelog.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject { { "entries", written } }).toJson());
    file.close();
    ChangelogService changelog(file.fileName());

    // Passes the fixed `today`, so the titles do not depend on the day the test runs.
    const auto titles = [&](const QString& lastSeen) {
        QStringList shown;
        for (const ChangelogEntry& e : changelog.getUnseenEntries(lastSeen, today))
            shown.append(e.title);
        return shown;
    };
    // Without a readable last-seen day only the newest entry is offered. Otherwise those dated
    // after it and before today come newest first, at most five: after 1 December nine qualify, d1
    // to d9, and d1 to d5 are shown. The last-seen day itself is excluded, so 13 December leaves
    // out d4. After 16 December nothing remains, because today's entry is not offered yet.
    const struct
    {
        const char* lastSeen;
        QStringList titles;
    } cases[] = {
        { "", { "d1" } },
        { "not a day", { "d1" } },
        { "2026-12-01", { "d1", "d2", "d3", "d4", "d5" } },
        { "2026-12-13", { "d1", "d2", "d3" } },
        { "2026-12-16", {} },
        { "2026-12-17", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(titles(c.lastSeen), c.titles) << c.lastSeen;
    // Eight entries from the loop, d1, today and tomorrow make 11. Loading keeps the future one;
    // days are compared only when unseen entries are asked for.
    EXPECT_EQ(changelog.loadEntries().size(), 11); // unreadable days and empty entries are left out
    // The first claim on this object succeeds and the next one is refused.
    EXPECT_TRUE(changelog.claimRun());
    EXPECT_FALSE(changelog.claimRun());
    // A missing file or broken JSON gives an empty list, so callers need not handle a failure.
    EXPECT_TRUE(ChangelogService(folder.filePath("missing.json")).loadEntries().isEmpty());
    EXPECT_TRUE(parseChangelog("{ broken").isEmpty());
}
