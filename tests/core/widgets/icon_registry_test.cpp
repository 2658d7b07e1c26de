// The icon registry: every icon the kit names by meaning is a file of the registry and draws in the asked
// colour at the asked size and ratio; an unknown name draws nothing. Icons drawn in one run come back from the
// store's file in the next, pixel for pixel, unless their file changed or the store's file is damaged.

#include "core/state/provider_scope.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/rendered_icon_store.h"
#include "core/widgets/page/page_state_icon.h"

#include "captured_warnings.h"
#include "painted_pixels.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace oravela;
using oravela::tests::CapturedWarnings;
using oravela::tests::isBlank;
using oravela::tests::paintedPixels;

namespace {

// Checks icons at three levels: that every named icon exists and takes the asked colour, that
// pixels served from what was kept equal a fresh drawing, and that the store's file survives
// between runs or is dropped when it cannot be used. freshlyDrawn renders without the registry and
// serves as the reference, while IconRun imitates one run of the program with its own store.
// Stores write their file when they go out of scope, so the blocks around them set the order: one
// must end before the next opens the same path.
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

// Uses EXPECT because gtest's ASSERT needs a function returning void. If the file does not open,
// the test is marked as failed and goes on with empty bytes.
QByteArray iconSource(const QString& name)
{
    QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The icon drawn from its file by a renderer of its own, as nothing kept could change it.
QImage freshlyDrawn(const QString& name, const QColor& color, int size, qreal ratio)
{
    // A fill on the root element is inherited by shapes that set none themselves. HexRgb leaves
    // the alpha out here because it is applied through the painter's opacity below: 0x61 is 97 of
    // 255, about 0.38. Putting it in both places would fade the icon twice.
    const QByteArray fill = "<svg fill=\"" + color.name(QColor::HexRgb).toLatin1() + "\" ";
    QSvgRenderer renderer(iconSource(name).replace("<svg ", fill));
    // The pixmap is sized in device pixels, so 24 at ratio 1.5 gives 36 by 36. Its ratio is set
    // before the painter begins, which lets the render rectangle below stay in logical units.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setOpacity(color.alphaF());
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return pixmap.toImage();
}

// A run of the program as the icons see it: a scope whose store keeps them in `path`, saved as the run ends.
class IconRun
{
public:
    explicit IconRun(const QString& path)
    {
        // The pixmap cache is shared by the whole process. Without clearing it, a later run could
        // be answered from the memory of the one before and the store's file would go untested.
        QPixmapCache::clear();
        m_scope.overrideWith(
            renderedIconStoreProvider, [path](ProviderScope&) { return std::make_unique<RenderedIconStore>(path); });
    }
    // Hands out the same store that this scope provides, so a test can look into it before and
    // after an icon is asked for.
    RenderedIconStore& store() { return m_scope.read(renderedIconStoreProvider); }

private:
    // Declared before m_installed, which refers to it: members are destroyed in reverse order, so
    // the scope is uninstalled before it is destroyed itself.
    ProviderScope m_scope;
    ProviderScope::Installed m_installed { m_scope };
};

// Makes plain one-colour pixels that no real icon drawing would equal, so a test can recognise an
// image that came from the store.
QImage filled(int side, QColor color)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

} // namespace

TEST(IconRegistryTest, KeptIconsDrawTheSamePixelsAsIconsDrawnAfresh)
{
    const char* names[] = { "edit", "chat", "check_circle", "child_care", "psychology", "more_vert" };
    // The last colour has an alpha of 0x61, so a translucent icon is compared as well as opaque
    // ones.
    const QColor colors[] = { QColor(0xC4, 0x5C, 0x4C), QColor(Qt::white), QColor(0x25, 0xD3, 0x66, 0x61) };
    struct Look
    {
        int size;
        qreal ratio;
    };
    const Look looks[] = { { 14, 1.0 }, { 18, 1.0 }, { 24, 1.5 }, { 20, 2.0 }, { 48, 1.0 } };
    // Twice: first drawn and kept, then again from what was kept, and once more after the pixmaps were dropped.
    for (const int round : { 0, 1, 2 }) {
        // Round 1 may be served from pixmaps still in memory. Dropping them makes round 2 get its
        // pictures some other way, and they must still be identical.
        if (round == 2)
            QPixmapCache::clear();
        for (const char* name : names) {
            for (const QColor& color : colors) {
                for (const Look& look : looks) {
                    SCOPED_TRACE(::testing::Message() << name << " " << qPrintable(color.name(QColor::HexArgb)) << " "
                                                      << look.size << "@" << look.ratio << " round " << round);
                    const QPixmap kept = iconPixmap(QString::fromLatin1(name), color, look.size, look.ratio);
                    // Checked separately because comparing two QImages looks at their size and
                    // pixels but not at their device pixel ratio.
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
    // The third colour repeats the first after another came between, and the fourth differs from
    // it by a single step of blue, so neither the latest picture nor one of a similar colour may
    // be handed out by mistake.
    for (const QColor& color : colors) {
        SCOPED_TRACE(color.name().toStdString());
        const auto pixels = paintedPixels(iconPixmap(u"settings", color, 24, 1.0), color);
        EXPECT_GT(pixels.solid, 20);
        EXPECT_EQ(pixels.offColor, 0);
    }
    // The same colour faded draws no opaque pixel, and opaque again draws as before.
    QColor faded(0x5A, 0x7A, 0x9B);
    // Only the alpha differs from the colour drawn before, so a lookup that left alpha out would
    // return the opaque picture here.
    faded.setAlphaF(0.38f);
    EXPECT_EQ(paintedPixels(iconPixmap(u"settings", faded, 24, 1.0), faded).solid, 0);
    EXPECT_GT(paintedPixels(iconPixmap(u"settings", QColor(0x5A, 0x7A, 0x9B), 24, 1.0), faded).solid, 20);
}

TEST(IconRegistryTest, EveryKitAndPageStateIconDrawsInTheAskedColour)
{
    // Relies on the kinds being numbered from 0 without gaps. A kind placed after checklist is not
    // reached by this loop and needs a check of its own, like the two crop icons below. The page
    // state loop depends on error in the same way.
    for (int kind = 0; kind <= int(AppIconKind::checklist); ++kind)
        expectDrawsInColor(appIconName(AppIconKind(kind)));
    for (const AppIconKind page : { AppIconKind::cropLandscape, AppIconKind::cropPortrait })
        expectDrawsInColor(appIconName(page));
    for (int kind = 0; kind <= int(PageStateIconKind::error); ++kind)
        expectDrawsInColor(pageStateIconName(PageStateIconKind(kind)));
}

TEST(IconRegistryTest, TheRoomAndActionIconsAreThere)
{
    // These are plain strings, so a missing or renamed file would not stop the build. The helper's
    // hasIcon check reports it here instead, and as its ASSERT leaves only the helper, the
    // remaining names are still tried.
    const char* names[] = { "meeting_room", "chair_alt", "spa", "medical_services", "local_hospital", "biotech",
        "science", "face", "visibility", "hearing", "child_care", "psychology", "fitness_center", "air", "videocam",
        "groups", "inventory_2", "wc", "kitchen", "support_agent", "check_circle", "cancel", "edit", "delete", "add",
        "search", "close", "settings" };
    for (const char* name : names)
        expectDrawsInColor(QString::fromLatin1(name));
}

TEST(IconRegistryTest, PixmapsFollowTheRatioAndIconsTheSizeAsked)
{
    // The size is in logical units: 18 at ratio 2 gives 36 device pixels a side, while the layout
    // size stays 18.
    const QPixmap sharp = iconPixmap(u"edit", Qt::black, 18, 2.0);
    EXPECT_EQ(sharp.size(), QSize(36, 36));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(18, 18));

    const QIcon icon = themedIcon(u"edit", QColor(0x5A, 0x7A, 0x9B));
    // One QIcon must serve different sizes at exactly the size asked, 32 and 96 device pixels
    // here, and not return a smaller picture it already has.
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
        // The captured texts are copied out before this block ends, so the checks below do not
        // depend on the capture still being active.
        const CapturedWarnings captured;
        EXPECT_FALSE(hasIcon(u"no_such_icon_in_test"));
        first = iconPixmap(u"no_such_icon_in_test", Qt::black, 24, 1.0);
        // Differs from the first request in both colour and size, and still adds no warning: the
        // single warning goes with the name and not with each picture.
        second = iconPixmap(u"no_such_icon_in_test", Qt::red, 32, 1.0);
        warnings = CapturedWarnings::texts();
    }

    // An unknown icon still gives a pixmap of the asked size, only blank, so its place in a layout
    // does not collapse. A size of 0, checked last, gives a null pixmap even for a known name.
    EXPECT_EQ(first.size(), QSize(24, 24));
    EXPECT_TRUE(isBlank(first));
    EXPECT_TRUE(isBlank(second));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(u"no_such_icon_in_test"));
    EXPECT_TRUE(iconPixmap(u"edit", Qt::black, 0).isNull());
}

TEST(IconRegistryTest, IconsDrawnInOneRunComeBackFromTheStoreInTheNextPixelForPixel)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("icons"));
    const char* names[] = { "edit", "chat", "check_circle", "psychology" };
    const QColor colors[] = { QColor(0xC4, 0x5C, 0x4C), QColor(0x25, 0xD3, 0x66, 0x61) };
    const std::pair<int, qreal> looks[] = { { 14, 1.0 }, { 24, 1.5 }, { 20, 2.0 } };
    // The first run draws and keeps; the second finds every one in the file; the third reads what the second
    // wrote back, with nothing new of its own.
    for (const int run : { 0, 1, 2 }) {
        // Lives for one pass of the outer loop, so its store is written out at the end of the pass
        // and the next pass opens the finished file.
        IconRun icons(path);
        for (const char* name : names) {
            for (const QColor& color : colors) {
                for (const auto& [size, ratio] : looks) {
                    const QString icon = QString::fromLatin1(name);
                    SCOPED_TRACE(::testing::Message() << name << " " << qPrintable(color.name(QColor::HexArgb)) << " "
                                                      << size << "@" << ratio << " run " << run);
                    const RenderedIconKey key { icon, color.rgba(), size, ratio };
                    // Must come before iconPixmap, which puts a newly drawn icon into the store:
                    // asked afterwards, even run 0 would find it. In runs 1 and 2 every key has to
                    // be there already.
                    EXPECT_EQ(icons.store().find(key, iconSource(icon)).isNull(), run == 0);
                    const QPixmap shown = iconPixmap(icon, color, size, ratio);
                    EXPECT_EQ(shown.devicePixelRatio(), ratio);
                    EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(size, size));
                    // Compared with a fresh drawing in each run, so any loss in writing, reading
                    // or writing back would show, translucent colour included.
                    EXPECT_EQ(shown.toImage(), freshlyDrawn(icon, color, size, ratio));
                }
            }
        }
    }
}

TEST(IconRegistryTest, AStoredIconIsShownOnlyWhileItsFileReadsAsWhenItWasDrawn)
{
    struct Case
    {
        const char* what;
        QByteArray drawnFrom;
        bool shownFromTheStore;
    };
    // The key is the same in all three cases and only the bytes it was drawn from differ. A match
    // on name, colour, size and ratio is therefore not enough: the icon's current file must also
    // read the same as at drawing time.
    const Case cases[] = {
        { "the same file", iconSource(QStringLiteral("edit")), true },
        { "an edited file", iconSource(QStringLiteral("edit")).replace("<path", "<path stroke=\"red\""), false },
        { "another icon's file", iconSource(QStringLiteral("chat")), false },
    };
    const QColor color(0x5A, 0x7A, 0x9B);
    // Unlike the asked colour, so that the result reveals its origin: marker pixels can only have
    // come from the store.
    const QColor marker(0x12, 0x34, 0x56);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("icons"));
        {
            // Goes out of scope before IconRun opens the path, so the file is already written by
            // then.
            RenderedIconStore earlier(path);
            earlier.keep({ QStringLiteral("edit"), color.rgba(), 24, 1.0 }, c.drawnFrom, filled(24, marker));
        }
        IconRun icons(path);
        const QImage shown = iconPixmap(u"edit", color, 24, 1.0).toImage();
        EXPECT_EQ(shown == filled(24, marker), c.shownFromTheStore);
        // A rejected entry must lead to a proper drawing in the asked colour, not to a blank
        // picture.
        if (!c.shownFromTheStore) {
            EXPECT_EQ(shown, freshlyDrawn(QStringLiteral("edit"), color, 24, 1.0));
        }
    }
}

TEST(IconRegistryTest, TheStoreFileHoldsTheIconsOfTheLastRunThatDrewANewOne)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("icons"));
    const QByteArray edit = iconSource(QStringLiteral("edit"));
    const QByteArray chat = iconSource(QStringLiteral("chat"));
    // The small and large keys differ in size alone, so each size of an icon is an entry of its
    // own that can be dropped separately.
    const RenderedIconKey small { QStringLiteral("edit"), QColor(Qt::black).rgba(), 16, 1.0 };
    const RenderedIconKey large { QStringLiteral("edit"), QColor(Qt::black).rgba(), 24, 1.0 };
    const RenderedIconKey other { QStringLiteral("chat"), QColor(Qt::black).rgba(), 16, 1.0 };
    {
        RenderedIconStore first(path);
        first.keep(small, edit, filled(16, Qt::red));
        first.keep(large, edit, filled(24, Qt::blue));
    }
    {
        // Shows the small one from the file and draws a new one: the large one was not shown.
        RenderedIconStore second(path);
        // Finding an icon also counts as using it. The file held small and large; this run finds
        // small and keeps other, so what it writes holds those two and large falls out.
        EXPECT_EQ(second.find(small, edit), filled(16, Qt::red));
        second.keep(other, chat, filled(16, Qt::green));
    }
    {
        // Shows nothing new: the file stays as the second run left it.
        RenderedIconStore third(path);
        // Only finds an icon and keeps none. Were the file rewritten here with just the icons
        // used, small would be lost and the check below would fail.
        EXPECT_EQ(third.find(other, chat), filled(16, Qt::green));
    }
    const RenderedIconStore last(path);
    EXPECT_EQ(last.find(small, edit), filled(16, Qt::red));
    EXPECT_EQ(last.find(other, chat), filled(16, Qt::green));
    EXPECT_TRUE(last.find(large, edit).isNull());
}

TEST(IconRegistryTest, ADamagedOrForeignStoreFileReadsAsEmptyAndIsWrittenAnew)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("icons"));
    const QByteArray source = iconSource(QStringLiteral("edit"));
    const RenderedIconKey small { QStringLiteral("edit"), QColor(Qt::black).rgba(), 16, 1.0 };
    // Differs from small only in its ratio, so its pixels must be 32 a side where small has 16.
    const RenderedIconKey sharp { QStringLiteral("edit"), QColor(Qt::black).rgba(), 16, 2.0 };
    {
        RenderedIconStore store(path);
        store.keep(small, source, filled(16, Qt::red));
        store.keep(sharp, source, filled(32, Qt::blue));
        // Pixels of the wrong size for their key are never kept.
        store.keep({ QStringLiteral("edit"), QColor(Qt::black).rgba(), 18, 1.0 }, source, filled(16, Qt::red));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    {
        // Shows that the undamaged file does give both icons back. Without this, the empty answers
        // expected below could come from a file that never worked.
        const RenderedIconStore read(path);
        EXPECT_EQ(read.find(small, source), filled(16, Qt::red));
        EXPECT_EQ(read.find(sharp, source), filled(32, Qt::blue));
        EXPECT_TRUE(read.find({ QStringLiteral("edit"), QColor(Qt::black).rgba(), 18, 1.0 }, source).isNull());
    }

    // The list goes from no bytes at all to the full file with one byte too many, so data left
    // over after the last entry must be refused just as missing data is.
    std::vector<std::pair<std::string, QByteArray>> damaged
        = { { "empty", {} }, { "not ours", "<svg/>" }, { "one byte more", whole + 'x' } };
    // Cuts near the start, in the middle and just before the end, so a file that stops at any of
    // these points must not yield the entries before the cut.
    for (const qsizetype length : { qsizetype(3), qsizetype(12), whole.size() / 2, whole.size() - 1 })
        damaged.emplace_back("cut at " + std::to_string(length), whole.left(length));
    QByteArray otherFormat = whole;
    // Changes one byte near the start and leaves the length and everything else as it was, so the
    // refusal has to come from that byte.
    otherFormat[7] = char(otherFormat[7] + 1);
    damaged.emplace_back("another format", otherFormat);
    // The Qt version is written as QDataStream writes text: UTF-16, high byte first.
    const QString version = QString::fromLatin1(qVersion());
    QByteArray utf16;
    for (const QChar c : version) {
        // The character 6, for example, is U+0036 and becomes the bytes 00 36.
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xFF);
    }
    QByteArray olderQt = whole;
    // Swaps the low byte of the version's last character for a slash, which no digit equals. The
    // length stays the same, so the file can still be read through but names a different version.
    // The replacement is made on a copy because the search text must stay unchanged.
    olderQt.replace(utf16, QByteArray(utf16).replace(utf16.size() - 1, 1, "/"));
    damaged.emplace_back("drawn by another Qt", olderQt);
    // The ratios are written as QDataStream writes a double: 1.0 and 2.0, high byte first.
    damaged.emplace_back("a ratio that is not a number",
        QByteArray(whole).replace(QByteArray::fromHex("3FF0000000000000"), QByteArray::fromHex("7FF8000000000000")));
    // This value is enormous but finite, so a test for infinity or not-a-number alone would let it
    // through. It replaces the 2.0 of the sharp entry, whose pixel size is worked out from the
    // ratio.
    damaged.emplace_back("a ratio past any screen's",
        QByteArray(whole).replace(QByteArray::fromHex("4000000000000000"), QByteArray::fromHex("7E37E43C8800759C")));

    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        QFile written(path);
        // Truncates first, as a shorter damaged version would otherwise keep the tail of the
        // longer file before it.
        ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
        written.write(bytes);
        written.close();
        {
            RenderedIconStore store(path);
            // Damage to one entry empties the whole store: a bad ratio for sharp must make small
            // unavailable too, not just sharp.
            EXPECT_TRUE(store.find(small, source).isNull());
            EXPECT_TRUE(store.find(sharp, source).isNull());
            // Keeping a new icon makes the store write a whole new file at the end of this block.
            // Green in place of the earlier red proves that the later read gets this entry and not
            // the old one.
            store.keep(small, source, filled(16, Qt::green));
        }
        const RenderedIconStore again(path);
        EXPECT_EQ(again.find(small, source), filled(16, Qt::green));
        // Nothing from the damaged file may be carried over into the new one.
        EXPECT_TRUE(again.find(sharp, source).isNull());
    }
}
