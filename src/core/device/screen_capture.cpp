#include "core/device/screen_capture.h"

#include "core/state/provider_scope.h"

#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace oravela {

std::optional<QImage> ScreenCapture::captureScreen() const
{
    if (!m_boundary)
        return std::nullopt;
    return render(m_boundary, captureRatio(m_boundary->devicePixelRatioF()));
}

qreal ScreenCapture::captureRatio(qreal devicePixelRatio)
{
    if (!std::isfinite(devicePixelRatio) || devicePixelRatio <= 0)
        return 1;
    return std::clamp(devicePixelRatio, 1.0, 2.0);
}

std::optional<QImage> ScreenCapture::render(QWidget* boundary, qreal ratio)
{
    // Nothing has been drawn before the boundary is shown with a size.
    if (!boundary || !boundary->isVisible() || boundary->size().isEmpty())
        return std::nullopt;
    QPixmap pixmap(boundary->size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    boundary->render(&pixmap);
    return pixmap.toImage();
}

const Provider<ScreenCapture> screenCaptureProvider { "screenCaptureProvider",
    [](ProviderScope&) { return std::make_unique<ScreenCapture>(); } };

std::optional<QImage> captureScreen() { return readProvider(screenCaptureProvider).captureScreen(); }

} // namespace oravela
