// The picture editing of a social post: the colour matrices and presets, the quarter turns, the capped
// decoding, and the crop-and-adjust dialog driven as a user would (aspect, turn, preset, sliders, back to
// the crop, cancel).

#include "core/widgets/conversation/conversation_filter_chip.h"
#include "features/marketing/models/color_matrix.h"
#include "features/marketing/models/media_picture.h"
#include "features/marketing/social/media_crop_dialog.h"
#include "features/marketing/social/media_crop_view.h"
#include "features/marketing/social/media_filter_preview.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QSlider>
#include <QTest>
#include <QThreadPool>

#include <cmath>
#include <memory>
#include <utility>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Keeps the shared pool's only thread busy while it lives, so picture work handed to the pool waits and the
// dialog's "while it runs" state can be looked at; a fast machine would otherwise finish it before the wait.
class HeldPool
{
public:
    // Members initialise in declaration order, so the pool's thread limit is read before the body
    // lowers it; the destructor puts that number back.
    HeldPool()
        : m_pool(QThreadPool::globalInstance())
        , m_threads(m_pool->maxThreadCount())
    {
        // The limit drops to one before the blocking task starts, so that task holds the single
        // thread and later work queues behind it.
        m_pool->setMaxThreadCount(1);
        m_pool->start([gate = m_gate] { gate->acquire(); });
    }
    // The gate has to open first: waitForDone() would otherwise wait forever on the task still
    // blocked in acquire(). The wait also drains the work queued meanwhile, so when a HeldPool is
    // gone that work has run, though answers posted to the event loop may still be pending. The
    // old limit returns last.
    ~HeldPool()
    {
        release();
        m_pool->waitForDone();
        m_pool->setMaxThreadCount(m_threads);
    }
    Q_DISABLE_COPY_MOVE(HeldPool)

    void release()
    {
        // The exchange makes a second call harmless, so a test may release early and the
        // destructor can still call this.
        if (!std::exchange(m_released, true))
            m_gate->release();
    }

private:
    QThreadPool* m_pool;
    int m_threads;
    // Shared with the blocking task, which holds its own copy, so the semaphore lives as long as
    // either side needs it.
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    bool m_released = false;
};

// Runs one pixel through the real image path, so rounding and clamping are part of what is tested.
// ARGB32 holds straight alpha, so a translucent colour goes in unscaled.
QRgb through(const ColorMatrix& matrix, QRgb pixel)
{
    QImage one(1, 1, QImage::Format_ARGB32);
    one.setPixel(0, 0, pixel);
    return applyColorMatrix(one, matrix).pixel(0, 0);
}

// A picture whose four quarters differ, so any turn or mirror shows.
QImage quarters(int width, int height)
{
    // Top left is red, top right green, bottom left yellow, bottom right blue. With an odd size
    // the middle column or row falls to the right or bottom, as width / 2 rounds down.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            image.setPixel(x, y,
                right ? (bottom ? qRgb(0, 0, 255) : qRgb(0, 255, 0)) : (bottom ? qRgb(255, 255, 0) : qRgb(255, 0, 0)));
        }
    }
    return image;
}

// Bringing both sides to ARGB32 lets whole images be compared with ==, whatever format the PNG
// reader chose. Unreadable bytes give a null image.
QImage decoded(const QByteArray& bytes) { return QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32); }

bool isPng(const QByteArray& bytes) { return bytes.startsWith("\x89PNG"); }

TEST(ColorMatrixTest, BuildersAndTheSliderRange)
{
    const struct
    {
        const char* what;
        // The initialisers below read preset, brightness, contrast, saturation; the last three run
        // from -1 to 1 here, and the preset is an index into colorPresets().
        ColorAdjustment adjust;
        QRgb in;
        QRgb out;
    } cases[] = {
        { "identity", {}, qRgb(10, 120, 250), qRgb(10, 120, 250) },
        { "brightness +1 adds 60", { 0, 1, 0, 0 }, qRgb(10, 120, 250), qRgb(70, 180, 255) },
        { "brightness -1 takes 60", { 0, -1, 0, 0 }, qRgb(10, 120, 250), qRgb(0, 60, 190) },
        { "contrast +1: 1.4x - 51.2", { 0, 0, 1, 0 }, qRgb(200, 100, 0), qRgb(229, 89, 0) },
        { "contrast -1: 0.6x + 51.2", { 0, 0, -1, 0 }, qRgb(200, 100, 0), qRgb(171, 111, 51) },
        { "mid grey stays at any contrast", { 0, 0, 0.7, 0 }, qRgb(128, 128, 128), qRgb(128, 128, 128) },
        { "grey stays grey at saturation +1", { 0, 0, 0, 1 }, qRgb(90, 90, 90), qRgb(90, 90, 90) },
        { "grey stays grey at saturation -1", { 0, 0, 0, -1 }, qRgb(200, 200, 200), qRgb(200, 200, 200) },
        { "P&B stays grey whatever the saturation", { 1, 0, 0, 1 }, qRgb(200, 40, 90), qRgb(78, 78, 78) },
        { "Quente", { 4, 0, 0, 0 }, qRgb(100, 100, 100), qRgb(116, 106, 94) },
        { "Frio", { 5, 0, 0, 0 }, qRgb(100, 100, 100), qRgb(94, 102, 118) },
        { "Sépia", { 2, 0, 0, 0 }, qRgb(100, 100, 100), qRgb(135, 120, 94) },
        { "an unknown preset reads as Original", { 9, 0, 0, 0 }, qRgb(1, 2, 3), qRgb(1, 2, 3) },
    };
    // Results are rounded and clamped to 0..255. Contrast +1 on 200, 100, 0 gives 228.8, 88.8 and
    // -51.2, hence 229, 89, 0. P&B on (200, 40, 90) is 0.2126 * 200 + 0.7152 * 40 + 0.0722 * 90 =
    // 77.6, hence 78.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRgb out = through(adjustmentMatrix(c.adjust), c.in);
        // Comparing names makes a failure print as #rrggbb; alpha is not part of the name, so this
        // table does not check it.
        EXPECT_EQ(QColor(out).name(), QColor(c.out).name());
    }
    const ColorMatrix contrast = adjustmentMatrix({ 0, 0, 1, 0 });
    // Entry 0 is red's factor on itself and entry 4 the offset added to red. The offset is 128 *
    // (1 - 1.4) = -51.2, which is what keeps 128 fixed.
    EXPECT_NEAR(contrast[0], 1.4, 1e-9);
    EXPECT_NEAR(contrast[4], -51.2, 1e-9);
    const ColorMatrix flat = adjustmentMatrix({ 0, 0, -1, 0 });
    EXPECT_NEAR(flat[0], 0.6, 1e-9);
    EXPECT_NEAR(flat[4], 51.2, 1e-9);
    EXPECT_NEAR(saturationColorMatrix(0.4)[0], 0.2126 * 0.6 + 0.4, 1e-9);
    // Exact equality, with no tolerance: neutral adjustments must not leave floating-point residue
    // in the matrix.
    EXPECT_EQ(adjustmentMatrix({}), identityColorMatrix());
    QStringList labels;
    for (const ColorPreset& preset : colorPresets())
        labels.append(preset.label);
    // The order counts as much as the names, because a preset is chosen by its position: 2 must
    // stay Sépia for the cases above and the dialog tests below.
    EXPECT_EQ(labels, (QStringList { "Original", "P&B", "Sépia", "Vívido", "Quente", "Frio" }));
}

TEST(ColorMatrixTest, ComposeAppliesTheSecondFirstAndWorksOnStraightAlpha)
{
    // Brightness after contrast differs from contrast after brightness.
    const ColorMatrix b = brightnessColorMatrix(20);
    // A factor of 2 around 128 maps x to 2x - 128. Contrast first gives 72, then +20 is 92;
    // brightness first gives 120, then 240 - 128 is 112.
    const ColorMatrix c = contrastColorMatrix(2);
    EXPECT_EQ(QColor(through(composeColorMatrix(b, c), qRgb(100, 100, 100))).red(), 92);
    EXPECT_EQ(QColor(through(composeColorMatrix(c, b), qRgb(100, 100, 100))).red(), 112);
    // A half-transparent pixel gets the whole offset on its own channels, as an opaque one does.
    const QRgb translucent = through(brightnessColorMatrix(60), qRgba(100, 100, 100, 128));
    // On premultiplied values, 100 at half alpha would be about 50, and 50 + 60 scaled back would
    // come out near 219 instead of 160.
    EXPECT_EQ(qRed(translucent), 160);
    EXPECT_EQ(qAlpha(translucent), 128);
}

TEST(MediaPictureTest, FourQuarterTurnsGiveTheStartBackAsPng)
{
    // Unequal sides make a turn visible in the size as well as in the colours.
    const QImage start = quarters(6, 4);
    QByteArray bytes = mediaPng(start);
    const std::optional<QByteArray> once = rotateMediaPicture(bytes);
    ASSERT_TRUE(once && isPng(*once));
    const QImage turned = decoded(*once);
    EXPECT_EQ(turned.size(), QSize(4, 6));
    // A clockwise turn brings the bottom-left quarter to the top left.
    EXPECT_EQ(turned.pixel(0, 0), qRgb(255, 255, 0));
    // Red, the old top left, must now be top right. Together with the yellow check this tells a
    // turn from a mirror.
    EXPECT_EQ(turned.pixel(3, 0), qRgb(255, 0, 0));
    // Starts from the unturned bytes, not from the single turn above, so the loop makes exactly
    // four turns. PNG is lossless, so repeated encoding leaves the pixels equal.
    for (int i = 0; i < 4; ++i) {
        const std::optional<QByteArray> next = rotateMediaPicture(bytes);
        ASSERT_TRUE(next);
        bytes = *next;
    }
    EXPECT_EQ(decoded(bytes), start.convertToFormat(QImage::Format_ARGB32));
    // Bytes that do not decode, and empty bytes, give an empty optional rather than an empty
    // picture.
    EXPECT_FALSE(rotateMediaPicture(QByteArray("not a picture")));
    EXPECT_FALSE(bakeMediaPicture(QByteArray(), identityColorMatrix()));
}

TEST(MediaPictureTest, DecodingIsCappedAndFollowsTheOrientation)
{
    QImage wide(5000, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QSize capped = decodeMediaPicture(mediaPng(wide)).size();
    EXPECT_EQ(capped.width(), mediaPictureLongSide);
    // The height shrinks by the same factor as the width; one pixel of slack allows for rounding.
    EXPECT_NEAR(capped.height(), 82, 1);
    // A JPEG whose EXIF says "turn it a quarter clockwise" (orientation 6) comes out upright.
    QImage landscape(40, 20, QImage::Format_RGB32);
    landscape.fill(Qt::green);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "jpeg").write(landscape));
    // The literal is split after \x22 because a hex escape takes in as many hex digits as follow,
    // and the E of "Exif" is one.
    const char exif[] = "\xFF\xE1\x00\x22"
                        "Exif\x00\x00"
                        "MM\x00\x2A\x00\x00\x00\x08"
                        "\x00\x01"
                        "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                        "\x00\x00\x00\x00";
    // The segment goes right after the JPEG's two-byte start marker. The length is passed
    // explicitly because the data contains zero bytes; the -1 drops the literal's own terminator.
    jpeg.insert(2, QByteArray(exif, sizeof(exif) - 1));
    // The plain reader ignores the orientation, which shows that the swapped sides on the next
    // line come from decodeMediaPicture().
    EXPECT_EQ(QImage::fromData(jpeg).size(), QSize(40, 20));
    EXPECT_EQ(decodeMediaPicture(jpeg).size(), QSize(20, 40));
}

TEST(MediaPictureTest, TheBakeIsTheCroppedPictureThroughTheMatrix)
{
    const QByteArray bytes = mediaPng(quarters(10, 10));
    // Columns 5 to 9 and rows 0 to 4 are exactly the green quarter.
    const std::optional<QByteArray> cropped = cropMediaPicture(bytes, QRect(5, 0, 5, 5));
    ASSERT_TRUE(cropped);
    EXPECT_EQ(decoded(*cropped).size(), QSize(5, 5));
    EXPECT_EQ(decoded(*cropped).pixel(2, 2), qRgb(0, 255, 0));
    const std::optional<QByteArray> plain = bakeMediaPicture(*cropped, adjustmentMatrix({}));
    ASSERT_TRUE(plain && isPng(*plain));
    EXPECT_EQ(decoded(*plain), decoded(*cropped));
    const std::optional<QByteArray> bright = bakeMediaPicture(*cropped, adjustmentMatrix({ 0, 1, 0, 0 }));
    ASSERT_TRUE(bright);
    // Brightness +1 adds 60 to each colour channel: the zeros become 60 and the full green stays
    // clamped at 255.
    EXPECT_EQ(decoded(*bright).pixel(0, 0), qRgb(60, 255, 60));
    // A rectangle wholly outside the 10 x 10 picture yields no crop.
    EXPECT_FALSE(cropMediaPicture(bytes, QRect(20, 20, 5, 5)));
}

class MediaCropDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1024, 700);
    }

    void TearDown() override
    {
        // The dialogs must be gone before the base class tears down, while the fixture's result,
        // which their coroutines write through a pointer, still exists.
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // Returns null when no dialog shows up. ASSERT_* needs a function returning void, so this one
    // uses EXPECT_TRUE and the callers assert on the pointer.
    MediaCropDialog* open(const QImage& picture)
    {
        QWidget* host = show(new QWidget);
        startEditing(host, picture);
        MediaCropDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<MediaCropDialog>()) != nullptr; }));
        return dialog;
    }

    void startEditing(QWidget* host, const QImage& picture)
    {
        // The lambda captures nothing on purpose: parameters are copied into the coroutine frame,
        // while captures would die with the temporary lambda at the end of this statement, before
        // the dialog answers.
        [](QWidget* context, QByteArray bytes, std::optional<std::optional<QByteArray>>* out) -> QCoro::Task<> {
            QCoro::Task<std::optional<QByteArray>> editing = editMediaPicture(context, std::move(bytes));
            auto awaitedOut = co_await std::move(editing);
            *out = std::move(awaitedOut);
        }(host, mediaPng(picture), &result);
    }

    static ConversationFilterChip* chip(QWidget* dialog, const QString& label)
    {
        // Hidden chips are skipped, so a label is found only while it is on screen; otherwise the
        // result is null.
        for (auto* chip : dialog->findChildren<ConversationFilterChip*>()) {
            if (chip->text() == label && chip->isVisible())
                return chip;
        }
        return nullptr;
    }

    // The outer optional is empty until the edit has ended; the inner one is empty when it ended
    // without a picture. A test that edits again must reset it, or the next wait would pass at
    // once on the old answer.
    std::optional<std::optional<QByteArray>> result;
};

TEST_F(MediaCropDialogTest, CropFourFiveTurnAdjustAndFinishAsPng)
{
    MediaCropDialog* dialog = open(quarters(200, 100));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Recortar imagem")));
    EXPECT_LE(dialog->width(), 520);
    EXPECT_TRUE(chip(dialog, QStringLiteral("1:1"))->isSelected());
    // The starting crop is the largest centred one of its ratio: 100 x 100 at x = (200 - 100) / 2
    // = 50. With 4:5 the width is 80, so x becomes 60.
    EXPECT_EQ(dialog->cropView()->cropRect(), QRect(50, 0, 100, 100));
    QTest::mouseClick(chip(dialog, QStringLiteral("4:5")), Qt::LeftButton);
    EXPECT_TRUE(chip(dialog, QStringLiteral("4:5"))->isSelected());
    EXPECT_EQ(dialog->cropView()->cropRect(), QRect(60, 0, 80, 100));
    // The bottom-right handle dragged inwards shrinks the crop and keeps 4:5 (the picture is shown at half size).
    MediaCropView* view = dialog->cropView();
    const QRectF area = view->pictureArea();
    // Turns picture coordinates into widget coordinates; 200 is the picture's width, and one scale
    // serves both axes.
    const auto at = [&area](QPointF picture) { return (area.topLeft() + picture * (area.width() / 200)).toPoint(); };
    QTest::mousePress(view, Qt::LeftButton, {}, at({ 140, 100 }));
    QTest::mouseMove(view, at({ 120, 80 }));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at({ 120, 80 }));
    const QRect shrunk = view->cropRect();
    // The corner opposite the dragged handle stays put.
    EXPECT_EQ(shrunk.topLeft(), QPoint(60, 0));
    EXPECT_NEAR(double(shrunk.width()) / shrunk.height(), 0.8, 0.03);
    EXPECT_LT(shrunk.width(), 80);
    // Clicking the ratio already selected resets the crop to the largest centred one.
    QTest::mouseClick(chip(dialog, QStringLiteral("4:5")), Qt::LeftButton);
    EXPECT_EQ(view->cropRect(), QRect(60, 0, 80, 100));
    // A turn starts a fresh crop on the turned picture with the same ratio.
    EXPECT_EQ(chip(dialog, QStringLiteral("Girar"))->iconName(), "rotate_right");
    QTest::mouseClick(chip(dialog, QStringLiteral("Girar")), Qt::LeftButton);
    // The turn runs on the pool, so the swapped size is awaited rather than read straight after
    // the click.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->cropView()->picture().size() == QSize(100, 200); }));
    EXPECT_FALSE(chip(dialog, QStringLiteral("Girar"))->isBusy());
    // At 4:5 the full width of 100 gives a height of 125, and y = (200 - 125) / 2 = 37.5 is cut to
    // 37.
    EXPECT_EQ(dialog->cropView()->cropRect(), QRect(0, 37, 100, 125));
    ASSERT_TRUE(click(dialog, QStringLiteral("Avançar")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->isAdjusting(); }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Filtros e ajustes")));
    for (const auto& [caption, icon] : { std::pair { "Brilho", "brightness_6" }, std::pair { "Contraste", "contrast" },
             std::pair { "Saturação", "water_drop" } }) {
        const auto* mark = findNamed<QLabel>(dialog, QString::fromUtf8(caption) + "Icon");
        ASSERT_TRUE(mark) << caption;
        EXPECT_EQ(mark->property("icon").toString(), icon) << caption;
    }
    QTest::mouseClick(chip(dialog, QStringLiteral("Sépia")), Qt::LeftButton);
    EXPECT_TRUE(chip(dialog, QStringLiteral("Sépia"))->isSelected());
    auto* brightness = findNamed<QSlider>(dialog, QStringLiteral("Brilho"));
    ASSERT_TRUE(brightness);
    brightness->setValue(50);
    // The slider counts in hundredths of the adjustment's range.
    EXPECT_DOUBLE_EQ(dialog->adjustment().brightness, 0.5);
    // The preview is a small copy through the same matrix.
    const QImage shown = dialog->preview()->shown();
    EXPECT_LE(std::max(shown.width(), shown.height()), 360);
    // Back to the crop: the working picture, the adjustments kept; cropping again replaces the crop.
    ASSERT_TRUE(click(dialog, QStringLiteral("Recorte")));
    EXPECT_FALSE(dialog->isAdjusting());
    // The whole turned picture is back, not the 100 x 125 crop.
    EXPECT_EQ(dialog->cropView()->picture().size(), QSize(100, 200));
    ASSERT_TRUE(click(dialog, QStringLiteral("Avançar")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->isAdjusting(); }));
    EXPECT_EQ(dialog->adjustment().preset, 2);
    EXPECT_DOUBLE_EQ(dialog->adjustment().brightness, 0.5);
    ASSERT_TRUE(click(dialog, QStringLiteral("Concluir")));
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    ASSERT_TRUE(result->has_value());
    const QByteArray png = **result;
    EXPECT_TRUE(isPng(png));
    const QImage finished = decoded(png);
    EXPECT_EQ(finished.size(), QSize(100, 125));
    // Sépia of the top-left quarter's yellow, then +30.
    const ColorMatrix expected = adjustmentMatrix({ 2, 0.5, 0, 0 });
    // With the crop starting at y = 37, this pixel is (10, 47) of the turned picture, inside its
    // yellow quarter. Brightness 0.5 is half of 60, hence the +30.
    EXPECT_EQ(finished.pixel(10, 10), through(expected, qRgb(255, 255, 0)));
}

// While the picture is baked its look cannot change: the answer is the look the preview showed at "Concluir".
TEST_F(MediaCropDialogTest, WhileApplyingThePresetsWaitAndTheAnswerKeepsTheChosenLook)
{
    MediaCropDialog* dialog = open(quarters(40, 40));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Avançar")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->isAdjusting(); }));
    // Taken only once the crop is done: held earlier, the crop itself would queue and the
    // adjusting page would never come.
    auto held = std::make_unique<HeldPool>();
    ASSERT_TRUE(click(dialog, QStringLiteral("Concluir")));
    ASSERT_TRUE(button(dialog, QStringLiteral("Aplicando…")));
    ConversationFilterChip* sepia = chip(dialog, QStringLiteral("Sépia"));
    ASSERT_TRUE(sepia);
    EXPECT_FALSE(sepia->isEnabled());
    QTest::mouseClick(sepia, Qt::LeftButton);
    EXPECT_EQ(dialog->adjustment().preset, 0);
    // Opens the gate and waits for the bake; its answer then reaches the dialog through the event
    // loop that waitUntil() runs.
    held.reset();
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(decoded(**result).pixel(5, 5), qRgb(255, 0, 0)) << "baked as the original look";
}

TEST_F(MediaCropDialogTest, CancelGivesNothingAndAnUnreadablePictureCannotBeCropped)
{
    MediaCropDialog* dialog = open(quarters(40, 40));
    ASSERT_TRUE(dialog);
    // While the crop runs, neither "Cancelar" nor Escape leaves; the crop's answer comes in the event loop.
    auto held = std::make_unique<HeldPool>();
    ASSERT_TRUE(click(dialog, QStringLiteral("Avançar")));
    ASSERT_TRUE(button(dialog, QStringLiteral("Cancelar")));
    EXPECT_FALSE(button(dialog, QStringLiteral("Cancelar"))->isEnabled());
    EXPECT_TRUE(button(dialog, QStringLiteral("Recortando…")));
    // QDialog handles Escape by calling reject(), so this stands for the key press.
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    held.reset();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->isAdjusting(); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Recorte")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_FALSE(result->has_value());

    // A dialog closed while its picture turns is left alone by the turn's answer.
    result.reset();
    dialog = open(quarters(400, 300));
    ASSERT_TRUE(dialog);
    held = std::make_unique<HeldPool>();
    QTest::mouseClick(chip(dialog, QStringLiteral("Girar")), Qt::LeftButton);
    EXPECT_FALSE(chip(dialog, QStringLiteral("Girar"))->isEnabled());
    EXPECT_TRUE(chip(dialog, QStringLiteral("Girar"))->isBusy()) << "a spinner stands for the icon while it turns";
    grabToPng(chip(dialog, QStringLiteral("Girar")), QStringLiteral("media_crop_rotating_chip"));
    // Unlike a running crop, a running turn does not keep the dialog open.
    dialog->reject();
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_FALSE(result->has_value());
    // The turn then ends into the closed dialog's absence (the tear-down runs its answer).
    held.reset();

    result.reset();
    QWidget* host = show(new QWidget);
    // startEditing() encodes a QImage as PNG, so unreadable bytes have to be passed to
    // editMediaPicture() directly.
    [](QWidget* context, std::optional<std::optional<QByteArray>>* out) -> QCoro::Task<> {
        QCoro::Task<std::optional<QByteArray>> editing = editMediaPicture(context, QByteArray("broken"));
        auto awaitedOut = co_await std::move(editing);
        *out = std::move(awaitedOut);
    }(host, &result);
    MediaCropDialog* broken = nullptr;
    ASSERT_TRUE(waitUntil([&broken] { return (broken = visibleDialog<MediaCropDialog>()) != nullptr; }));
    ASSERT_TRUE(click(broken, QStringLiteral("Avançar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Não foi possível recortar a imagem."); }));
    // A failed crop leaves the dialog on the crop page with its button enabled again, so the user
    // can retry or leave.
    EXPECT_FALSE(broken->isAdjusting());
    EXPECT_TRUE(button(broken, QStringLiteral("Avançar"))->isEnabled());
    broken->reject();
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_FALSE(result->has_value());
}

} // namespace
