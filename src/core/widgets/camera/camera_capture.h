#pragma once

#include "core/device/camera_photo.h"
#include "core/state/provider.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

// The camera seam every photo goes through (the signer's selfie of the legal terms, the punch selfie and
// the face enrolment of the time clock, the patient's photo and documents, the chat's photos): the
// program asks through the camera dialog; tests may install a stand-in capture.
using CameraCapture = std::function<QCoro::Task<CameraPhoto>(QWidget* context, CameraShot shot)>;

extern const Provider<CameraCapture> cameraCaptureProvider;

// One photo through the scope's camera seam (the front camera, 1200 × 1200 at quality 85, unless told).
QCoro::Task<CameraPhoto> captureCameraPhoto(QWidget* context, CameraShot shot = {});

// The camera dialog over the camera the shot prefers among the scope's cameras; "no camera" without one.
QCoro::Task<CameraPhoto> captureWithCameraDialog(QWidget* context, CameraShot shot);

} // namespace oravela
