// Avatar photos against the fake service: kept within the memory budget (the least recently drawn leave
// first), a failed address asked again once its cool-down is over, and a reply that ends without an answer
// never leaves its address stuck on the way.

#include "core/widgets/foundation/network_image_cache.h"

#include "fake_service.h"
#include "wait_for.h"

#include <QBuffer>
#include <QFile>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

QByteArray png(const QColor& colour)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

FakeAnswer photo(const QColor& colour) { return FakeAnswer::text(png(colour), 200, "image/png"); }

bool isDrawn(const std::optional<QImage>& image) { return image && !image->isNull(); }

class NetworkImageCacheTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_service.start()); }

    QUrl origin() const { return m_service.origin(); }
    QUrl url(const QString& path) const { return QUrl(m_service.origin().toString() + path); }
    size_t fetches(const QString& path) const { return m_service.requestsTo("GET", path).size(); }

    // Asks for the photo as a paint does and waits for the outcome.
    void fetch(NetworkImageCache& cache, const QString& path)
    {
        QSignalSpy ready(&cache, &NetworkImageCache::imageReady);
        cache.request(url(path));
        ASSERT_TRUE(waitUntil([&] { return !ready.isEmpty(); }));
    }

    FakeService m_service;
};

} // namespace

TEST_F(NetworkImageCacheTest, FailedPhotoIsAskedAgainOnlyOnceItsCoolDownIsOver)
{
    const QString path = QStringLiteral("/fotos/ana.png");
    m_service.on("GET", path, FakeAnswer::json(QJsonObject {}, 404));
    NetworkImageCache waiting(
        NetworkImageCacheOptions { .retryAfter = std::chrono::hours(1), .serviceOrigin = origin() });
    NetworkImageCache over(NetworkImageCacheOptions { .retryAfter = 10ms, .serviceOrigin = origin() });
    fetch(waiting, path);
    fetch(over, path);
    ASSERT_TRUE(waiting.imageFor(url(path)));
    EXPECT_TRUE(waiting.imageFor(url(path))->isNull()); // the avatar draws initials meanwhile

    m_service.replace("GET", path, photo(Qt::green));
    QTest::qWait(20);
    waiting.request(url(path));
    fetch(over, path);
    EXPECT_TRUE(isDrawn(over.imageFor(url(path))));
    EXPECT_FALSE(isDrawn(waiting.imageFor(url(path))));
    EXPECT_EQ(fetches(path), 3u);
}

TEST_F(NetworkImageCacheTest, KeepsTheMostRecentlyDrawnPhotosWithinItsBudget)
{
    const QStringList paths { "/fotos/a.png", "/fotos/b.png", "/fotos/c.png" };
    for (const QString& path : paths)
        m_service.on("GET", path, photo(Qt::green));
    const qsizetype onePhoto = QImage::fromData(png(Qt::green)).sizeInBytes();
    NetworkImageCache cache(NetworkImageCacheOptions { .maxBytes = 2 * onePhoto, .serviceOrigin = origin() });

    fetch(cache, paths[0]);
    fetch(cache, paths[1]);
    EXPECT_TRUE(isDrawn(cache.imageFor(url(paths[0])))); // drawn again: now the most recent
    fetch(cache, paths[2]);
    EXPECT_TRUE(isDrawn(cache.imageFor(url(paths[0]))));
    EXPECT_FALSE(cache.imageFor(url(paths[1])));
    EXPECT_TRUE(isDrawn(cache.imageFor(url(paths[2]))));

    fetch(cache, paths[1]); // fetched again when it is drawn again
    EXPECT_TRUE(isDrawn(cache.imageFor(url(paths[1]))));
    EXPECT_EQ(fetches(paths[1]), 2u);
}

TEST_F(NetworkImageCacheTest, AReplyEndingWithoutAnAnswerLeavesNothingOnTheWay)
{
    const struct
    {
        const char* name;
        std::function<void(QNetworkReply*)> end;
    } cases[] = {
        { "aborted", [](QNetworkReply* reply) { reply->abort(); } },
        { "deleted", [](QNetworkReply* reply) { delete reply; } },
    };
    const QString path = QStringLiteral("/fotos/lenta.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_service.clearRequests();
        m_service.replace("GET", path, FakeAnswer::hanging());
        NetworkImageCache cache(NetworkImageCacheOptions { .retryAfter = 10ms, .serviceOrigin = origin() });
        cache.request(url(path));
        ASSERT_TRUE(waitUntil([&] { return fetches(path) == 1; }));
        auto* reply = cache.findChild<QNetworkReply*>();
        ASSERT_TRUE(reply);
        c.end(reply);

        m_service.replace("GET", path, photo(Qt::blue));
        ASSERT_TRUE(waitUntil([&] {
            cache.request(url(path)); // as every paint of the avatar does
            return isDrawn(cache.imageFor(url(path)));
        }));
        EXPECT_EQ(fetches(path), 2u);
    }
}

// Whoever asks (a patient's avatar, a member in a picker), a picture is fetched only from https or the
// service itself: a file is not read, a share of another computer not opened, a plain address on the local
// network not asked.
TEST_F(NetworkImageCacheTest, OnlyAddressesTheViewerTakesAreFetched)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile local(folder.filePath(QStringLiteral("foto.png")));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(png(Qt::red));
    local.close();
    const QString elsewhere = QStringLiteral("http://127.0.0.1:%1/fotos/x.png").arg(m_service.origin().port() + 1);
    const QStringList refused { QUrl::fromLocalFile(local.fileName()).toString(),
        QStringLiteral("file:///etc/hostname"), QStringLiteral("file://servidor/compartilhado/foto.png"),
        QStringLiteral("smb://servidor/compartilhado/foto.png"), QStringLiteral("http://192.168.0.20/foto.png"),
        QStringLiteral("http://intranet/foto.png"), elsewhere, QStringLiteral("ftp://arquivos.example/foto.png"),
        QStringLiteral("https://ana@cdn.example/foto.png"), QStringLiteral("//servidor/compartilhado/foto.png"),
        QStringLiteral("") };
    NetworkImageCache cache(NetworkImageCacheOptions { .serviceOrigin = origin() });
    QSignalSpy ready(&cache, &NetworkImageCache::imageReady);
    for (const QString& address : refused) {
        SCOPED_TRACE(address.toStdString());
        cache.request(QUrl(address));
        EXPECT_TRUE(ready.isEmpty()) << "told later, not inside the paint that asked";
        ASSERT_TRUE(waitUntil([&] { return !ready.isEmpty(); }));
        ready.clear();
        const std::optional<QImage> image = cache.imageFor(QUrl(address));
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->isNull());
        cache.request(QUrl(address)); // asked again by the next paint: nothing more happens
    }
    EXPECT_TRUE(m_service.requests().empty());
    EXPECT_FALSE(cache.findChild<QNetworkReply*>());
}
