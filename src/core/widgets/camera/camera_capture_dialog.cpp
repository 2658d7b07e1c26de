/*
 * Moves through three stages: opening until the first usable frame, live while pictures run, and
 * still once one is taken. Showing the dialog opens the camera, and done releases it together with
 * the first-frame timer. Frames keep arriving during the still stage, so going back to live has a
 * fresh picture at hand. After a change of stage or the loss of the camera, render derives the
 * visible buttons, the note and the focus from m_stage and m_cameraLost.
 */
#include "core/widgets/camera/camera_capture_dialog.h"

#include "core/device/camera_frame_source.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/camera/camera_preview.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// A 4:3 picture as wide as the dialog allows, low enough to leave the title and the buttons on the window.
QSize previewSizeFor(const QWidget* window)
{
    const QSize room = window ? window->size() : QSize(1024, 700);
    // The 48 is the column's two side margins of 24. If dialogWidth grants the full 688 in a 1024
    // × 700 window, width is 640, height is min(480, 470) = 470 and the result is 626 × 470.
    const int width = int(DialogMetrics::dialogWidth(room.width(), 688)) - 48;
    // The floor of 180 wins over the ratio in a narrow window: a width of 200 gives 150, raised to
    // 180, and the preview becomes 200 × 180.
    const int height = std::clamp(std::min(width * 3 / 4, room.height() - 230), 180, 480);
    return { std::min(width, height * 4 / 3), height };
}

} // namespace

CameraCaptureDialog::CameraCaptureDialog(QWidget* context, CameraDevices& devices, CameraDevice camera, CameraShot shot)
    : AppDialog(dialogParentFor(context))
    , m_devices(&devices)
    , m_camera(std::move(camera))
    , m_shot(shot)
    , m_preview(new CameraPreview(this))
    , m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("cameraCaptureDialog"));
    setWindowTitle(QStringLiteral("Tirar foto"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(QStringLiteral("Tirar foto"), this));
    m_preview->setFixedSize(previewSizeFor(dialogParentFor(context)));
    m_preview->setWaitingText(QStringLiteral("Abrindo a câmera…"));
    column->addWidget(m_preview, 0, Qt::AlignHCenter);
    m_note->setObjectName(QStringLiteral("cameraCaptureNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->setProperty("textRole", QStringLiteral("muted"));
    m_note->setText(QStringLiteral("A câmera foi desconectada. Esta foto ainda pode ser usada."));
    column->addWidget(m_note);
    // Must come before the rows are added and before render, which uses the button pointers
    // without checking them.
    buildActions();
    // Both rows stay in the layout; render shows one at a time.
    column->addWidget(m_liveActions);
    column->addWidget(m_stillActions);
    connect(&devices, &CameraDevices::camerasChanged, this, &CameraCaptureDialog::followCameras);
    // Sets the first state before the dialog is shown: "Capturar" is off until a frame arrives.
    render();
}

CameraCaptureDialog::~CameraCaptureDialog() = default;

void CameraCaptureDialog::buildActions()
{
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &CameraCaptureDialog::reject);
    m_capture = makeFilledButton(QStringLiteral("Capturar"), this);
    connect(m_capture, &QPushButton::clicked, this, &CameraCaptureDialog::capture);
    m_liveActions = new DialogActions({ cancel, m_capture }, this);
    m_retake = makeOutlinedButton(QStringLiteral("Tirar outra"), this);
    connect(m_retake, &QPushButton::clicked, this, &CameraCaptureDialog::retake);
    m_use = makeFilledButton(QStringLiteral("Usar foto"), this);
    connect(m_use, &QPushButton::clicked, this, &CameraCaptureDialog::usePhoto);
    m_stillActions = new DialogActions({ m_retake, m_use }, this);
}

void CameraCaptureDialog::showEvent(QShowEvent* event)
{
    AppDialog::showEvent(event);
    // A widget can get several show events, for instance when its window is restored; the flag
    // lets only the first one open the camera.
    if (!m_opened) {
        m_opened = true;
        openCamera();
    }
}

void CameraCaptureDialog::done(int result)
{
    // Released whatever the result is, before the base class finishes the close.
    releaseCamera();
    AppDialog::done(result);
}

void CameraCaptureDialog::openCamera()
{
    // The QPointer is null once the devices object is gone; m_source then stays empty and takes
    // the same path as a camera that did not open.
    if (m_devices)
        m_source = m_devices->open(m_camera.id);
    if (!m_source) {
        // Answered once the dialog's own opening is over, as a close from inside show() would be lost.
        QMetaObject::invokeMethod(
            this, [this] { cameraFailed(QStringLiteral("a câmera foi desconectada.")); }, Qt::QueuedConnection);
        return;
    }
    connect(m_source.get(), &CameraFrameSource::frameReady, this, &CameraCaptureDialog::takeFrame);
    // Queued: the failure releases the source, which must not happen while it is still telling of it.
    connect(m_source.get(), &CameraFrameSource::failed, this, &CameraCaptureDialog::cameraFailed, Qt::QueuedConnection);
    // The stage is checked again when the limit fires, so a dialog that already shows pictures
    // does not fail.
    m_firstFrameWait = readProvider(appClockProvider).start(firstFrameLimit, TimerRepeat::once, [this] {
        if (m_stage == Stage::opening)
            cameraFailed(QStringLiteral("a câmera não respondeu. Confira se ela está ligada e tente de novo."));
    });
    // Started last, with the signals connected and the time limit running, so that an immediate
    // frame or failure is not missed.
    m_source->start();
}

// May run twice, as when cameraFailed releases the camera and the close then reaches done:
// resetting an empty pointer does nothing.
void CameraCaptureDialog::releaseCamera()
{
    m_firstFrameWait.reset();
    m_source.reset();
}

void CameraCaptureDialog::takeFrame(const QImage& frame)
{
    // Without a source the camera has been released, and a late frame must not bring the stage
    // back to live.
    if (frame.isNull() || !m_source)
        return;
    m_newest = frame;
    if (m_stage == Stage::opening) {
        // The first usable frame ends the time limit. The stage is live from here on, so the same
        // frame also passes the check below and is shown.
        m_firstFrameWait.reset();
        m_stage = Stage::live;
        render();
    }
    // In the still stage the frame is only remembered, leaving the taken picture on screen.
    if (m_stage == Stage::live)
        m_preview->setPicture(frame);
}

void CameraCaptureDialog::capture()
{
    if (m_stage != Stage::live || m_newest.isNull())
        return;
    // QImage shares its data, so this copy is cheap, and later frames assigned to m_newest leave
    // it unchanged.
    m_still = m_newest;
    m_stage = Stage::still;
    m_preview->setPicture(m_still);
    render();
}

void CameraCaptureDialog::retake()
{
    if (m_stage != Stage::still || m_cameraLost)
        return;
    m_still = QImage();
    m_stage = Stage::live;
    // Shows the latest frame received behind the still at once, rather than the rejected photo
    // until the next one comes.
    m_preview->setPicture(m_newest);
    render();
}

void CameraCaptureDialog::usePhoto()
{
    if (m_stage != Stage::still)
        return;
    // Encoded only on acceptance, so pictures taken again cost no encoding. Empty bytes mean the
    // encoding failed, and the dialog closes with that failure.
    const QByteArray jpeg = cameraPhotoJpeg(m_still, m_shot);
    closeWith(QVariant::fromValue(jpeg.isEmpty() ? CameraPhoto::failed(QStringLiteral("a foto não pôde ser gravada."))
                                                 : CameraPhoto::taken(jpeg)));
}

void CameraCaptureDialog::cameraFailed(const QString& reason)
{
    // Without a source only the opening stage goes on, which covers a camera that never opened. A
    // second queued failure, after the first one released the source, is dropped here.
    if (!isVisible() || (!m_source && m_stage != Stage::opening))
        return;
    releaseCamera();
    // A picture already taken stays usable; only another one cannot be taken.
    if (m_stage == Stage::still) {
        // Blocks "Tirar outra" and brings up the note, while "Usar foto" still works because
        // m_still does not depend on the camera.
        m_cameraLost = true;
        render();
        return;
    }
    closeWith(QVariant::fromValue(CameraPhoto::failed(reason)));
}

void CameraCaptureDialog::followCameras()
{
    if (!m_devices || !m_source)
        return;
    const QList<CameraDevice> cameras = m_devices->cameras();
    // Matched by id, as the list may also change because some other camera came or went.
    const bool present = std::any_of(
        cameras.begin(), cameras.end(), [this](const CameraDevice& camera) { return camera.id == m_camera.id; });
    if (!present)
        cameraFailed(QStringLiteral("a câmera foi desconectada."));
}

void CameraCaptureDialog::render()
{
    const bool still = m_stage == Stage::still;
    m_liveActions->setVisible(!still);
    m_stillActions->setVisible(still);
    m_capture->setEnabled(m_stage == Stage::live);
    m_retake->setEnabled(!m_cameraLost);
    m_note->setVisible(still && m_cameraLost);
    // The default button follows the stage, so Enter acts on the visible row. While the camera
    // opens, "Capturar" is disabled and the focus is left where it is.
    QPushButton* primary = still ? m_use : m_capture;
    m_capture->setDefault(!still);
    m_use->setDefault(still);
    if (primary->isEnabled())
        primary->setFocus();
}

} // namespace oravela

#include "moc_camera_capture_dialog.cpp"
