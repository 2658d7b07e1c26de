// The kit's image viewer as a user meets it: stepping through images with the keys and the arrows, zooming
// to fit and to the real size, remote images fetched only from the service's own addresses, and a window
// of 1024×700 holding the whole dialog.

#include "core/api/api_config.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/files/zoomable_image_view.h"

#include "fake_service.h"
#include "kit_test.h"
#include "screenshot.h"
#include "wait_for.h"

#include <QBuffer>
#include <QLabel>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Builds the PNG bytes handed to the viewer or served over HTTP. Tests give their images different
// sizes, so the size on view tells which one is showing.
QByteArray png(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Runs the viewer against a fake local service. The API configuration is replaced with that
// service's origin, so addresses under it count as the application's own and each request can be
// counted.
class ImageViewerDialogTest : public KitTest
{
protected:
    ImageViewerDialogTest()
    {
        // EXPECT is used because ASSERT cannot appear in a constructor.
        EXPECT_TRUE(m_service.start());
        // The origin is known only after the service has started, and the provider's lambda keeps
        // its own copy.
        const QUrl origin = m_service.origin();
        m_scope.overrideWith(
            apiConfigProvider, [origin](ProviderScope&) { return std::make_unique<ApiConfig>(ApiConfig { origin }); });
    }

    // Shows the viewer over the test window and returns once it is laid out and active. Without
    // the active window, simulated keys could miss the dialog's shortcuts.
    ImageViewerDialog* open(QList<ImageViewerItem> items, int current = 0)
    {
        ImageViewerDialog* dialog = showImageViewer(&m_window, std::move(items), current);
        settleLayouts();
        // Keys reach the dialog the user is looking at.
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        return dialog;
    }

    static QString counter(ImageViewerDialog* dialog)
    {
        return findNamed<QLabel>(dialog, QStringLiteral("imageViewerCounter"))->text();
    }

    // Gives the error text only while its label is visible. Text left in a hidden label therefore
    // reads as no message.
    static QString message(ImageViewerDialog* dialog)
    {
        const auto* label = findNamed<QLabel>(dialog, QStringLiteral("imageViewerMessage"));
        return label->isVisible() ? label->text() : QString();
    }

    FakeService m_service;
};

} // namespace

TEST_F(ImageViewerDialogTest, StepsThroughTheImagesWithKeysAndArrowsWrappingAtTheEnds)
{
    // Each item has a name, an address and bytes. These carry their bytes and an empty address, so
    // they can be shown at once without the service.
    ImageViewerDialog* dialog = open({ { QStringLiteral("Frente"), {}, png({ 40, 30 }, Qt::red) },
        { QStringLiteral("Perfil"), {}, png({ 30, 40 }, Qt::green) },
        { QStringLiteral("Sorriso"), {}, png({ 20, 20 }, Qt::blue) } });
    EXPECT_EQ(counter(dialog), QStringLiteral("1 / 3"));
    EXPECT_TRUE(dialog->showsImage());

    QTest::keyClick(dialog, Qt::Key_Right);
    EXPECT_EQ(counter(dialog), QStringLiteral("2 / 3"));
    EXPECT_EQ(dialog->view()->imageSize(), QSize(30, 40));
    // The counter shown to the user starts at 1 and currentIndex() at 0. From "2 / 3" the arrow
    // leads to index 2, Right wraps to index 0, and Left wraps back to "3 / 3".
    findNamed<QAbstractButton>(dialog, QStringLiteral("imageViewerNext"))->click();
    EXPECT_EQ(dialog->currentIndex(), 2);
    QTest::keyClick(dialog, Qt::Key_Right);
    EXPECT_EQ(dialog->currentIndex(), 0);
    QTest::keyClick(dialog, Qt::Key_Left);
    EXPECT_EQ(counter(dialog), QStringLiteral("3 / 3"));

    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return visibleDialog<ImageViewerDialog>() == nullptr; }));
}

TEST_F(ImageViewerDialogTest, ZoomsToFitToTheRealSizeAndInAndOut)
{
    ImageViewerDialog* dialog = open({ { QStringLiteral("Radiografia"), {}, png({ 3000, 2000 }, Qt::gray) } });
    ZoomableImageView* view = dialog->view();
    ASSERT_TRUE(dialog->showsImage());
    // A single image needs no arrows nor counter.
    EXPECT_FALSE(findNamed<QWidget>(dialog, QStringLiteral("imageViewerNext"))->isVisible());
    EXPECT_FALSE(findNamed<QWidget>(dialog, QStringLiteral("imageViewerCounter"))->isVisible());
    // Checks both sides at the current zoom. The extra pixel allows for rounding when the zoom was
    // worked out from the viewport.
    const auto fitsInside = [&] {
        return view->zoom() * 3000 <= view->viewport()->width() + 1
            && view->zoom() * 2000 <= view->viewport()->height() + 1;
    };
    EXPECT_TRUE(fitsInside());
    EXPECT_LT(view->zoom(), 1.0);

    ASSERT_TRUE(click(dialog, QStringLiteral("100 %")));
    EXPECT_DOUBLE_EQ(view->zoom(), 1.0);
    EXPECT_EQ(findNamed<QLabel>(dialog, QStringLiteral("imageViewerZoom"))->text(), QStringLiteral("100 %"));
    QTest::keyClick(dialog, Qt::Key_Plus);
    // One step multiplies or divides by 1.25. Plus goes from 1.0 to 1.25; the first Minus returns
    // to 1.0 and the second gives 1 / 1.25 = 0.8.
    EXPECT_DOUBLE_EQ(view->zoom(), 1.25);
    QTest::keyClick(dialog, Qt::Key_Minus);
    QTest::keyClick(dialog, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(view->zoom(), 0.8);
    QTest::keyClick(dialog, Qt::Key_0);
    EXPECT_TRUE(view->isFitted());
    EXPECT_TRUE(fitsInside());

    // A small image is shown at its own size rather than blown up.
    ImageViewerDialog* small = open({ { QString(), {}, png({ 16, 16 }, Qt::gray) } });
    // Fitting only ever shrinks here: a 16×16 image would need a zoom far above 1.0 to fill the
    // view, but stays at 1.0.
    EXPECT_DOUBLE_EQ(small->view()->zoom(), 1.0);
}

TEST_F(ImageViewerDialogTest, FetchesOnlyTheServicesOwnAddressesAndShowsWhatFailed)
{
    m_service.on(
        "GET", QStringLiteral("/v1/files/foto.png"), FakeAnswer::text(png({ 50, 50 }, Qt::cyan), 200, "image/png"));
    // The answer claims to be a PNG with status 200 but holds plain text, so the failure appears
    // only when the bytes are decoded.
    m_service.on("GET", QStringLiteral("/v1/files/quebrada.png"), FakeAnswer::text("não é imagem", 200, "image/png"));
    const QUrl own(m_service.origin().toString() + QStringLiteral("/v1/files/foto.png"));
    const QUrl broken(m_service.origin().toString() + QStringLiteral("/v1/files/quebrada.png"));
    ImageViewerDialog* dialog = open({ { QStringLiteral("Foto"), own, {} },
        { QStringLiteral("Fora"), QUrl(QStringLiteral("http://exemplo.invalid/x.png")), {} },
        { QStringLiteral("Local"), QUrl(QStringLiteral("file:///etc/passwd")), {} },
        { QStringLiteral("Quebrada"), broken, {} } });
    ASSERT_TRUE(waitUntil([&] { return dialog->showsImage(); }));
    EXPECT_EQ(dialog->view()->imageSize(), QSize(50, 50));

    const QString failed = QStringLiteral("Não foi possível carregar a imagem.");
    // These two addresses are refused before any request, a foreign http host and a local file.
    // The message is therefore checked right after showIndex(), without waiting.
    for (int index : { 1, 2 }) {
        dialog->showIndex(index);
        EXPECT_EQ(message(dialog), failed) << index;
        EXPECT_FALSE(dialog->showsImage()) << index;
    }
    dialog->showIndex(3);
    // This address is allowed, so the failure can show only after the service has answered; hence
    // the wait.
    EXPECT_TRUE(waitUntil([&] { return message(dialog) == failed; }));
    EXPECT_EQ(m_service.requestsTo("GET", QStringLiteral("/v1/files/foto.png")).size(), 1u);

    // Back to the first: the cache answers at once, nothing is fetched again.
    dialog->showIndex(0);
    EXPECT_TRUE(dialog->showsImage());
    EXPECT_EQ(m_service.requestsTo("GET", QStringLiteral("/v1/files/foto.png")).size(), 1u);

    // A storage address keeps its encoded characters through the check; a user part is refused.
    const QUrl signedAddress(QStringLiteral("https://arquivos.example/a%20b.png?X-Amz-Signature=ab%2Fcd"));
    // The %20 and %2F must survive as written, because a signature in the query stops matching
    // once its characters are decoded or encoded anew. The https address passes although its host
    // is not the fake service's.
    EXPECT_EQ(viewableImageUrl(signedAddress), signedAddress);
    // Everything before the @ is a user name, so the real host here is arquivos.example and not
    // ok.example, which a reader might take it for.
    EXPECT_FALSE(viewableImageUrl(QUrl(QStringLiteral("https://ok.example@arquivos.example/a.png"))));
}

TEST_F(ImageViewerDialogTest, FitsTheSmallestWindow)
{
    for (const QSize window : { QSize(1024, 700), QSize(1366, 768) }) {
        // The window takes its size before the viewer opens, so the dialog is measured against the
        // window it has to fit in.
        resizeWindow(window.width(), window.height());
        ImageViewerDialog* dialog = open({ { QStringLiteral("Uma foto com um nome bem comprido para ver o corte"), {},
                                               png({ 1200, 900 }, Qt::darkCyan) },
            { QStringLiteral("Outra"), {}, png({ 10, 10 }, Qt::black) } });
        EXPECT_LE(dialog->width(), window.width());
        EXPECT_LE(dialog->height(), window.height());
        EXPECT_TRUE(findNamed<QWidget>(dialog, QStringLiteral("imageViewerClose"))->isVisible());
        // The size goes into the file name, for example image_viewer_1024x700, so the two rounds
        // do not overwrite each other's picture.
        grabToPng(dialog, QStringLiteral("image_viewer_%1x%2").arg(window.width()).arg(window.height()));
        dialog->close();
    }
}
