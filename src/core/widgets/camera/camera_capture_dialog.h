#pragma once

#include "core/device/camera_devices.h"
#include "core/device/camera_photo.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QImage>
#include <QPointer>

#include <chrono>
#include <memory>

class QLabel;
class QPushButton;

namespace oravela {

class CameraFrameSource;
class CameraPreview;
class ClockTimer;
class DialogActions;

// Takes one photo: the camera's live picture with "Capturar", then the picture taken with "Tirar outra"
// and "Usar foto". It closes with the CameraPhoto it made (taken, or failed with the reason when the
// camera cannot be opened, stops or goes away before a picture was taken); Escape and the close button
// dismiss it. The camera opens when the dialog is shown and is released as soon as it closes.
class CameraCaptureDialog final : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a CameraPhoto.
    static inline const QString dialogKey = QStringLiteral("camera_capture");
    // How long the camera may take to send its first picture.
    static constexpr std::chrono::seconds firstFrameLimit { 15 };

    enum class Stage { opening, live, still };

    CameraCaptureDialog(QWidget* context, CameraDevices& devices, CameraDevice camera, CameraShot shot);
    ~CameraCaptureDialog() override;

    Stage stage() const { return m_stage; }
    bool cameraOpen() const { return m_source != nullptr; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildActions();
    void openCamera();
    void releaseCamera();
    void takeFrame(const QImage& frame);
    void capture();
    void retake();
    void usePhoto();
    void cameraFailed(const QString& reason);
    void followCameras();
    void render();

    QPointer<CameraDevices> m_devices;
    CameraDevice m_camera;
    CameraShot m_shot;
    std::unique_ptr<CameraFrameSource> m_source;
    std::unique_ptr<ClockTimer> m_firstFrameWait;
    Stage m_stage = Stage::opening;
    bool m_opened = false;
    bool m_cameraLost = false;
    QImage m_newest;
    QImage m_still;
    CameraPreview* m_preview;
    QLabel* m_note;
    DialogActions* m_liveActions = nullptr;
    DialogActions* m_stillActions = nullptr;
    QPushButton* m_capture = nullptr;
    QPushButton* m_retake = nullptr;
    QPushButton* m_use = nullptr;
};

} // namespace oravela
