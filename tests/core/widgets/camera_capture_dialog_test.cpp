// The camera dialog as a user meets it, over fake cameras: the live picture, "Capturar", "Tirar outra" and
// "Usar foto" giving the JPEG of the shot's size; every way out that gives no photo (Escape, the close
// button, "Cancelar", no camera at all, a camera that fails, goes quiet or is unplugged), and the camera
// released as soon as the dialog closes.

#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/camera/camera_capture.h"
#include "core/widgets/camera/camera_capture_dialog.h"
#include "core/widgets/camera/camera_preview.h"
#include "core/widgets/dialogs/app_dialog_title.h"

#include "fake_cameras.h"
#include "kit_test.h"
#include "manual_clock.h"
#include "screenshot.h"
#include "wait_for.h"

#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives captureCameraPhoto over fake cameras and a hand-moved clock, one capture at a time in a
// shared window. startCapture launches a coroutine, openDialog or liveDialog finds the dialog it
// put up, the test presses buttons or disturbs the camera, and answered waits until `photo` is
// filled. An empty `photo` therefore means that the capture is still pending. Several tests run
// captures in turn through that one slot, so a capture has to be answered before the next one
// starts.
class CameraCaptureDialogTest : public KitTest
{
protected:
    // The members are already built when this body runs, so m_clock exists when it replaces the
    // app clock. The override is in place before a test starts a capture, which lets time limits
    // be reached by advancing m_clock instead of waiting.
    CameraCaptureDialogTest() { m_scope.overrideWithValue<AppClock>(appClockProvider, m_clock); }

    // This body runs before the members are destroyed, so a dialog left open by a test, or by a
    // failed ASSERT, is closed while `photo`, the clock and the fake cameras still exist. The
    // capture coroutine holds a reference to `photo`, so a later close could write into a dead
    // object.
    ~CameraCaptureDialogTest() override { closeDialogsAndWait(&m_window); }

    // Starts a capture from the page; its answer lands in `photo`.
    void startCapture(CameraShot shot = {})
    {
        // Without the reset, answered() would return at once on the previous capture's answer.
        photo.reset();
        // The lambda captures nothing and takes what it needs as parameters, because a coroutine
        // keeps its parameters in its own frame while captures would die with this temporary
        // lambda. `out` is still a reference, so the fixture has to outlive the coroutine, whose
        // task is dropped here.
        [](QWidget* context, CameraShot shot, std::optional<CameraPhoto>& out) -> QCoro::Task<> {
            QCoro::Task<CameraPhoto> capture = captureCameraPhoto(context, shot);
            auto awaitedOut = co_await std::move(capture);
            // Assigned only once the await has finished, so `photo` stays empty for as long as the
            // dialog is undecided.
            out = std::move(awaitedOut);
        }(m_page, shot, photo);
    }

    CameraCaptureDialog* openDialog()
    {
        CameraCaptureDialog* dialog = nullptr;
        // The condition stores the dialog as it looks for it, so the one that ended the wait is
        // the one returned. On a timeout the expectation fails and null is returned, since ASSERT
        // cannot be used in a function that returns a value; callers assert on the pointer
        // themselves.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<CameraCaptureDialog>()) != nullptr; }));
        return dialog;
    }

    CameraCaptureDialog* liveDialog()
    {
        CameraCaptureDialog* dialog = openDialog();
        if (dialog) {
            // Live is reached only after a picture has arrived, so a test that goes on from here
            // can capture straight away.
            EXPECT_TRUE(waitUntil([&] { return dialog->stage() == CameraCaptureDialog::Stage::live; }));
        }
        return dialog;
    }

    bool answered()
    {
        // Any outcome ends the wait, including a cancelled or failed one, so callers still have to
        // check which one they got.
        return waitUntil([&] { return photo.has_value(); });
    }

    static QColor centreOf(const QByteArray& jpeg)
    {
        const QImage image = QImage::fromData(jpeg, "JPEG");
        // In a 1200 × 900 photo this reads pixel (600, 450).
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
    static QColor topOf(const QByteArray& jpeg)
    {
        const QImage image = QImage::fromData(jpeg, "JPEG");
        // Four rows below the edge, in the middle column: (600, 4) in a 1200 × 900 photo.
        return image.pixelColor(image.width() / 2, 4);
    }

    ManualClock m_clock;
    // m_scope belongs to the base class, so it is already built when the fake cameras are given
    // it.
    FakeCameraDevices cameras { m_scope };
    std::optional<CameraPhoto> photo;
};

bool sameColour(const QColor& a, const QColor& b)
{
    // JPEG is lossy, so the channel differences are summed and a total under 40 passes. White
    // against (250, 250, 250) gives 15 and matches; white against the blue (32, 64, 192) gives 223
    // + 191 + 63 = 477 and does not.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
}

TEST_F(CameraCaptureDialogTest, CapturedPictureIsStoredAtTheShotsSizeAndTheCameraReleased)
{
    // The expected sizes come from a 1600 × 1200 picture. A limit of 1200 scales it by 0.75 to
    // 1200 × 900, a limit of 0 leaves it alone, and 2400 is above its longer side, so it is not
    // enlarged.
    const struct
    {
        const char* name;
        CameraShot shot;
        QSize stored;
    } cases[] = {
        { "selfie: 1200 × 1200 at most", {}, QSize(1200, 900) },
        { "document: as the camera gives it", { CameraSide::rear, 0, 85 }, QSize(1600, 1200) },
        { "never scaled up", { CameraSide::front, 2400, 90 }, QSize(1600, 1200) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCapture(c.shot);
        CameraCaptureDialog* dialog = liveDialog();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(cameras.heldSource() && cameras.heldSource()->started());
        ASSERT_TRUE(click(dialog, QStringLiteral("Capturar")));
        // Checked without a wait: the click itself has to move the dialog to the still picture.
        EXPECT_EQ(dialog->stage(), CameraCaptureDialog::Stage::still);
        EXPECT_EQ(button(dialog, QStringLiteral("Capturar")), nullptr);
        ASSERT_TRUE(click(dialog, QStringLiteral("Usar foto")));
        ASSERT_TRUE(answered());
        ASSERT_TRUE(photo->hasPhoto());
        const QImage stored = QImage::fromData(photo->jpeg, "JPEG");
        EXPECT_EQ(stored.size(), c.stored);
        // The size alone would also pass for a blank picture, so the blue top and the white centre
        // check the content and which way up it is.
        EXPECT_TRUE(sameColour(topOf(photo->jpeg), QColor(0x20, 0x40, 0xc0)));
        EXPECT_TRUE(sameColour(centreOf(photo->jpeg), Qt::white));
        EXPECT_EQ(cameras.heldSource(), nullptr) << "the camera is released as the dialog closes";
    }
}

TEST_F(CameraCaptureDialogTest, CaptureWaitsForTheFirstPictureAndTirarOutraReplacesTheTakenOne)
{
    // With an empty picture the fake camera starts but delivers nothing, which holds the dialog in
    // its opening stage.
    cameras.setPicture({});
    startCapture();
    CameraCaptureDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    // A visible dialog does not prove that its camera has started, so this is waited for
    // separately before the stage is checked.
    ASSERT_TRUE(waitUntil([&] { return cameras.heldSource() && cameras.heldSource()->started(); }));
    EXPECT_EQ(dialog->stage(), CameraCaptureDialog::Stage::opening);
    ASSERT_TRUE(button(dialog, QStringLiteral("Capturar")));
    EXPECT_FALSE(button(dialog, QStringLiteral("Capturar"))->isEnabled()) << "nothing to capture yet";

    cameras.heldSource()->send(FakeCameraDevices::fakeCameraPicture(QSize(640, 480)));
    EXPECT_EQ(dialog->stage(), CameraCaptureDialog::Stage::live);
    ASSERT_TRUE(click(dialog, QStringLiteral("Capturar")));
    // The live picture moves on behind the one taken, which stays on show.
    QImage red(640, 480, QImage::Format_RGB32);
    red.fill(Qt::red);
    cameras.heldSource()->send(red);
    EXPECT_TRUE(
        sameColour(findNamed<CameraPreview>(dialog, QStringLiteral("cameraPreview"))->picture().pixelColor(5, 5),
            QColor(0x20, 0x40, 0xc0)));
    ASSERT_TRUE(click(dialog, QStringLiteral("Tirar outra")));
    EXPECT_EQ(dialog->stage(), CameraCaptureDialog::Stage::live);
    ASSERT_TRUE(click(dialog, QStringLiteral("Capturar")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Usar foto")));
    ASSERT_TRUE(answered());
    ASSERT_TRUE(photo->hasPhoto());
    // Red was the last picture sent, so a red centre proves that the second capture was used; the
    // first one would have given white.
    EXPECT_TRUE(sameColour(centreOf(photo->jpeg), Qt::red));
    EXPECT_EQ(cameras.openings(), 1) << "one camera opening for the whole dialog";
}

TEST_F(CameraCaptureDialogTest, LeavingGivesACancelledCaptureAndReleasesTheCamera)
{
    const struct
    {
        const char* name;
        std::function<void(CameraCaptureDialog*)> leave;
    } ways[] = {
        { "Escape", [](CameraCaptureDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); } },
        { "Cancelar", [](CameraCaptureDialog* dialog) { click(dialog, QStringLiteral("Cancelar")); } },
        { "close button",
            [](CameraCaptureDialog* dialog) { dialog->findChild<AppDialogTitle*>()->closeButton()->click(); } },
        { "Escape after a capture",
            [](CameraCaptureDialog* dialog) {
                // Leaving from the still stage has to count as cancelled too: a picture taken but
                // not confirmed is not handed over.
                click(dialog, QStringLiteral("Capturar"));
                QTest::keyClick(dialog, Qt::Key_Escape);
            } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        startCapture();
        CameraCaptureDialog* dialog = liveDialog();
        ASSERT_TRUE(dialog);
        way.leave(dialog);
        ASSERT_TRUE(answered());
        EXPECT_EQ(photo->outcome, CameraPhoto::Outcome::cancelled);
        EXPECT_EQ(cameras.heldSource(), nullptr);
    }
}

TEST_F(CameraCaptureDialogTest, WithoutACameraNoDialogOpens)
{
    cameras.unplugAll();
    startCapture();
    ASSERT_TRUE(answered());
    EXPECT_EQ(photo->outcome, CameraPhoto::Outcome::noCamera);
    // The capture is answered without trying to open a camera, so there is nothing to release
    // either.
    EXPECT_EQ(cameras.openings(), 0);
    EXPECT_EQ(visibleDialog<CameraCaptureDialog>(), nullptr);
}

TEST_F(CameraCaptureDialogTest, ACameraThatFailsOrGoesQuietGivesItsReason)
{
    const QString inUse = QStringLiteral("a câmera não pôde ser aberta. Ela pode estar em uso por outro programa.");
    startCapture();
    CameraCaptureDialog* dialog = liveDialog();
    ASSERT_TRUE(dialog);
    // The reason given by the camera has to reach `failure` unchanged, so the same string is
    // compared below.
    cameras.heldSource()->fail(inUse);
    ASSERT_TRUE(answered());
    EXPECT_EQ(photo->outcome, CameraPhoto::Outcome::failed);
    EXPECT_EQ(photo->failure, inUse);
    EXPECT_EQ(cameras.heldSource(), nullptr);

    cameras.setPicture({});
    startCapture();
    ASSERT_TRUE(openDialog());
    ASSERT_TRUE(waitUntil([&] { return cameras.heldSource() && cameras.heldSource()->started(); }));
    // The two advances add up to exactly firstFrameLimit: one second short of it the capture is
    // still pending, and reaching it is enough to fail.
    m_clock.advance(CameraCaptureDialog::firstFrameLimit - std::chrono::seconds(1));
    EXPECT_FALSE(photo.has_value());
    m_clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(answered());
    EXPECT_EQ(photo->outcome, CameraPhoto::Outcome::failed);
    EXPECT_EQ(photo->failure, QStringLiteral("a câmera não respondeu. Confira se ela está ligada e tente de novo."));
    EXPECT_EQ(cameras.heldSource(), nullptr);
}

TEST_F(CameraCaptureDialogTest, UnpluggedDuringThePreviewGivesNoneButAPictureTakenStaysUsable)
{
    startCapture();
    ASSERT_TRUE(liveDialog());
    cameras.unplugAll();
    ASSERT_TRUE(answered());
    EXPECT_EQ(photo->outcome, CameraPhoto::Outcome::failed);
    EXPECT_EQ(photo->failure, QStringLiteral("a câmera foi desconectada."));
    EXPECT_EQ(cameras.heldSource(), nullptr);

    // unplugAll left no camera, so one is put back; otherwise the second capture would end as
    // noCamera without a dialog.
    cameras.setCameras({ { QByteArrayLiteral("/dev/video2"), QStringLiteral("USB"), true, false } });
    startCapture();
    CameraCaptureDialog* dialog = liveDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Capturar")));
    // The same unplugging that ended the live capture above must leave the dialog open here,
    // because a picture is already taken. Only taking another one is ruled out.
    cameras.unplugAll();
    EXPECT_FALSE(dialog->cameraOpen());
    EXPECT_FALSE(photo.has_value());
    EXPECT_FALSE(button(dialog, QStringLiteral("Tirar outra"))->isEnabled());
    EXPECT_TRUE(shows(dialog, QStringLiteral("A câmera foi desconectada. Esta foto ainda pode ser usada.")));
    grabDialogToPng(dialog, QStringLiteral("camera_dialog_camera_lost"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Usar foto")));
    ASSERT_TRUE(answered());
    EXPECT_TRUE(photo->hasPhoto());
}

TEST_F(CameraCaptureDialogTest, RearShotTakesAnotherCameraThanTheDefault)
{
    // The last two flags mark the default camera and one that faces back, as the cases below use
    // them.
    const CameraDevice laptop { QByteArrayLiteral("/dev/video0"), QStringLiteral("Integrada"), true, false };
    const CameraDevice usb { QByteArrayLiteral("/dev/video2"), QStringLiteral("USB"), false, false };
    const CameraDevice back { QByteArrayLiteral("/dev/video4"), QStringLiteral("Traseira"), false, true };
    const struct
    {
        const char* name;
        QList<CameraDevice> cameras;
        CameraSide side;
        QByteArray chosen;
    } cases[] = {
        { "front: the default", { usb, laptop }, CameraSide::front, laptop.id },
        { "front without a default: the first", { usb, back }, CameraSide::front, usb.id },
        { "rear: one facing back", { laptop, usb, back }, CameraSide::rear, back.id },
        { "rear: another than the default", { laptop, usb }, CameraSide::rear, usb.id },
        { "rear with one camera: that one", { laptop }, CameraSide::rear, laptop.id },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CameraDevice> chosen = cameraForSide(c.cameras, c.side);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->id, c.chosen);
    }
    // An empty list gives no camera at all, even though a single camera is accepted for either
    // side.
    EXPECT_FALSE(cameraForSide({}, CameraSide::rear));

    // The same choice is now checked through the dialog: a rear shot passes over the default
    // laptop camera and holds the USB one. The dialog is left open for the fixture's destructor to
    // close.
    cameras.setCameras({ laptop, usb });
    startCapture({ CameraSide::rear, 0, 85 });
    ASSERT_TRUE(liveDialog());
    EXPECT_EQ(cameras.heldSource()->cameraId(), usb.id);
}

TEST_F(CameraCaptureDialogTest, FitsTheWindowsAndLooksRight)
{
    const struct
    {
        int width;
        int height;
        const char* name;
    } windows[] = { { 1366, 768, "camera_dialog_1366" }, { 1024, 700, "camera_dialog_1024" } };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        // Resized before the capture starts, so the dialog opens against the window size under
        // test.
        resizeWindow(window.width, window.height);
        startCapture();
        CameraCaptureDialog* dialog = liveDialog();
        ASSERT_TRUE(dialog);
        grabDialogToPng(dialog, QString::fromLatin1(window.name) + QStringLiteral("_live"));
        EXPECT_LE(dialog->frameGeometry().height(), window.height);
        EXPECT_LE(dialog->frameGeometry().width(), window.width);
        ASSERT_TRUE(click(dialog, QStringLiteral("Capturar")));
        grabDialogToPng(dialog, QString::fromLatin1(window.name) + QStringLiteral("_still"));
        // Return presses a dialog's default button, so this is what makes the key press below
        // accept the photo.
        EXPECT_TRUE(qobject_cast<QPushButton*>(button(dialog, QStringLiteral("Usar foto")))->isDefault());
        QTest::keyClick(dialog, Qt::Key_Return);
        ASSERT_TRUE(answered());
        EXPECT_TRUE(photo->hasPhoto()) << "Enter uses the photo";
    }
}

} // namespace
