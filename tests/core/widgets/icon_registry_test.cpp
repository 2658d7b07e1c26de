// The icon registry: every icon the kit names by meaning is a file of the registry and draws in the asked
// colour at the asked size and ratio; an unknown name draws nothing.

#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/page/page_state_icon.h"

#include "captured_warnings.h"
#include "painted_pixels.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <gtest/gtest.h>

using namespace oravela;
using oravela::tests::CapturedWarnings;
using oravela::tests::isBlank;
using oravela::tests::paintedPixels;

namespace {

void expectDrawsInColor(const QString& name)
{
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(hasIcon(name));
    for (const QColor color : { QColor(0xC4, 0x5C, 0x4C), QColor(Qt::white) }) {
        const QPixmap pixmap = iconPixmap(name, color, 24, 1.0);
        ASSERT_EQ(pixmap.size(), QSize(24, 24));
        const auto pixels = paintedPixels(pixmap, color);
        EXPECT_GT(pixels.solid, 0);
        EXPECT_EQ(pixels.offColor, 0);
    }
}

// The icon drawn from its file by a renderer of its own, as nothing kept could change it.
QImage freshlyDrawn(const QString& name, const QColor& color, int size, qreal ratio)
{
    QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray fill = "<svg fill=\"" + color.name(QColor::HexRgb).toLatin1() + "\" ";
    QSvgRenderer renderer(file.readAll().replace("<svg ", fill));
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setOpacity(color.alphaF());
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return pixmap.toImage();
}

} // namespace

TEST(IconRegistryTest, KeptIconsDrawTheSamePixelsAsIconsDrawnAfresh)
{
    const char* names[] = { "edit", "chat", "check_circle", "child_care", "psychology", "more_vert" };
    const QColor colors[] = { QColor(0xC4, 0x5C, 0x4C), QColor(Qt::white), QColor(0x25, 0xD3, 0x66, 0x61) };
    struct Look
    {
        int size;
        qreal ratio;
    };
    const Look looks[] = { { 14, 1.0 }, { 18, 1.0 }, { 24, 1.5 }, { 20, 2.0 }, { 48, 1.0 } };
    // Twice: first drawn and kept, then again from what was kept, and once more after the pixmaps were dropped.
    for (const int round : { 0, 1, 2 }) {
        if (round == 2)
            QPixmapCache::clear();
        for (const char* name : names) {
            for (const QColor& color : colors) {
                for (const Look& look : looks) {
                    SCOPED_TRACE(::testing::Message() << name << " " << qPrintable(color.name(QColor::HexArgb)) << " "
                                                      << look.size << "@" << look.ratio << " round " << round);
                    const QPixmap kept = iconPixmap(QString::fromLatin1(name), color, look.size, look.ratio);
                    EXPECT_EQ(kept.devicePixelRatio(), look.ratio);
                    EXPECT_EQ(kept.toImage(), freshlyDrawn(QString::fromLatin1(name), color, look.size, look.ratio));
                }
            }
        }
    }
}

TEST(IconRegistryTest, AnotherColourOfAKeptIconDrawsInThatColour)
{
    // As a theme switch asks: the same icon and size, each colour in turn and back again.
    const QColor colors[]
        = { QColor(0x5A, 0x7A, 0x9B), QColor(0xE8, 0xE4, 0xDC), QColor(0x5A, 0x7A, 0x9B), QColor(0x5A, 0x7A, 0x9C) };
    for (const QColor& color : colors) {
        SCOPED_TRACE(color.name().toStdString());
        const auto pixels = paintedPixels(iconPixmap(u"settings", color, 24, 1.0), color);
        EXPECT_GT(pixels.solid, 20);
        EXPECT_EQ(pixels.offColor, 0);
    }
    // The same colour faded draws no opaque pixel, and opaque again draws as before.
    QColor faded(0x5A, 0x7A, 0x9B);
    faded.setAlphaF(0.38f);
    EXPECT_EQ(paintedPixels(iconPixmap(u"settings", faded, 24, 1.0), faded).solid, 0);
    EXPECT_GT(paintedPixels(iconPixmap(u"settings", QColor(0x5A, 0x7A, 0x9B), 24, 1.0), faded).solid, 20);
}

TEST(IconRegistryTest, EveryKitAndPageStateIconDrawsInTheAskedColour)
{
    for (int kind = 0; kind <= int(AppIconKind::checklist); ++kind)
        expectDrawsInColor(appIconName(AppIconKind(kind)));
    for (int kind = 0; kind <= int(PageStateIconKind::search); ++kind)
        expectDrawsInColor(pageStateIconName(PageStateIconKind(kind)));
}

TEST(IconRegistryTest, TheRoomAndActionIconsAreThere)
{
    const char* names[] = { "meeting_room", "chair_alt", "spa", "medical_services", "local_hospital", "biotech",
        "science", "face", "visibility", "hearing", "child_care", "psychology", "fitness_center", "air", "videocam",
        "groups", "inventory_2", "wc", "kitchen", "support_agent", "check_circle", "cancel", "edit", "delete", "add",
        "search", "close", "settings" };
    for (const char* name : names)
        expectDrawsInColor(QString::fromLatin1(name));
}

TEST(IconRegistryTest, PixmapsFollowTheRatioAndIconsTheSizeAsked)
{
    const QPixmap sharp = iconPixmap(u"edit", Qt::black, 18, 2.0);
    EXPECT_EQ(sharp.size(), QSize(36, 36));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(18, 18));

    const QIcon icon = themedIcon(u"edit", QColor(0x5A, 0x7A, 0x9B));
    for (const int size : { 16, 48 }) {
        const QPixmap shown = icon.pixmap(QSize(size, size), 2.0);
        EXPECT_EQ(shown.size(), QSize(size * 2, size * 2));
        EXPECT_GT(paintedPixels(shown, QColor(0x5A, 0x7A, 0x9B)).solid, 10);
    }
    // A disabled button's icon is faded: no pixel stays opaque.
    EXPECT_EQ(paintedPixels(icon.pixmap(QSize(24, 24), 1.0, QIcon::Disabled), QColor(0x5A, 0x7A, 0x9B)).solid, 0);
}

TEST(IconRegistryTest, AnUnknownNameDrawsNothingAndWarnsOnce)
{
    QStringList warnings;
    QPixmap first;
    QPixmap second;
    {
        const CapturedWarnings captured;
        EXPECT_FALSE(hasIcon(u"no_such_icon_in_test"));
        first = iconPixmap(u"no_such_icon_in_test", Qt::black, 24, 1.0);
        second = iconPixmap(u"no_such_icon_in_test", Qt::red, 32, 1.0);
        warnings = CapturedWarnings::texts();
    }

    EXPECT_EQ(first.size(), QSize(24, 24));
    EXPECT_TRUE(isBlank(first));
    EXPECT_TRUE(isBlank(second));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(u"no_such_icon_in_test"));
    EXPECT_TRUE(iconPixmap(u"edit", Qt::black, 0).isNull());
}
