// Map tiles against the fake service: a tile of a tile's size arrives, anything far larger in bytes or in
// pixels fails without being read whole or decoded.

#include "features/time_clock/widgets/map_tile_loader.h"

#include "fake_service.h"
#include "wait_for.h"

#include <QBuffer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

QByteArray tilePng(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(MapTileLoader, ATileIsTakenOnlyAtATilesSize)
{
    FakeService service;
    ASSERT_TRUE(service.start());
    // Bytes past a megabyte that still begin like a picture.
    QByteArray bulky = tilePng({ 256, 256 });
    bulky.append(QByteArray(2 * 1024 * 1024, 'x'));
    const struct
    {
        const char* name;
        QByteArray body;
        bool arrives;
    } cases[] = {
        { "a tile", tilePng({ 256, 256 }), true },
        { "a large tile", tilePng({ 512, 512 }), true },
        { "megabytes", bulky, false },
        { "a few bytes for a huge picture", tilePng({ 4000, 4000 }, QImage::Format_Grayscale8), false },
        { "no picture", QByteArray("not a tile"), false },
    };
    int x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.on("GET", QStringLiteral("/tiles/3/%1/2.png").arg(x), FakeAnswer::text(c.body, 200, "image/png"));
        MapTileLoader tiles(QUrl(service.origin().toString() + QStringLiteral("/tiles")));
        QSignalSpy arrived(&tiles, &MapTileLoader::tileArrived);
        QSignalSpy failed(&tiles, &MapTileLoader::tileFailed);
        EXPECT_EQ(tiles.tile(3, x, 2), nullptr);
        ASSERT_TRUE(waitUntil([&] { return !arrived.isEmpty() || !failed.isEmpty(); }));
        EXPECT_EQ(arrived.size(), c.arrives ? 1 : 0);
        EXPECT_EQ(tiles.tile(3, x, 2) != nullptr, c.arrives);
        ++x;
    }
}
