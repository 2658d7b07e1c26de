#pragma once

#include "core/state/provider.h"

#include <QByteArray>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

enum class CameraSide { front, rear };

// One photo asked of the device's camera: the JPEG bytes (at most 1200 × 1200 pixels, quality 85) when it
// was taken, otherwise why there is none, so a screen can tell "no camera here" from "the user gave up".
struct CameraPhoto
{
    enum class Outcome { taken, cancelled, noCamera };

    Outcome outcome = Outcome::noCamera;
    QByteArray jpeg;

    static CameraPhoto taken(QByteArray jpeg) { return { Outcome::taken, std::move(jpeg) }; }
    static CameraPhoto cancelled() { return { Outcome::cancelled, {} }; }
    static CameraPhoto noCamera() { return { Outcome::noCamera, {} }; }
    bool hasPhoto() const { return outcome == Outcome::taken && !jpeg.isEmpty(); }
};

// The camera seam every photo of a face goes through (the signer's selfie of the legal terms, the punch
// selfie, the face enrolment of the time clock). This desktop build has no camera capture, so it answers
// "no camera" and the screens offer their other ways; tests install a stand-in capture.
using CameraCapture = std::function<QCoro::Task<CameraPhoto>(QWidget* context, CameraSide side)>;

extern const Provider<CameraCapture> cameraCaptureProvider;

// One photo through the scope's camera seam (the front camera unless told).
QCoro::Task<CameraPhoto> captureCameraPhoto(QWidget* context, CameraSide side = CameraSide::front);

} // namespace oravela
