#pragma once

#include "core/state/provider.h"

#include <QByteArray>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// Takes the photo of the signer's face with the front camera: the JPEG bytes, or none when the user
// cancelled, there is no camera or the capture failed.
using LegalSelfieCapture = std::function<QCoro::Task<std::optional<QByteArray>>(QWidget* context)>;

// This desktop build has no camera capture yet, so it answers none and the page offers its other ways
// (allow the camera, or sign on the phone). Tests give it a photo.
extern const Provider<LegalSelfieCapture> legalSelfieCaptureProvider;

} // namespace oravela
