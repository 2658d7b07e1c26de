#include "core/device/screen_capture.h"

#include "core/state/provider_scope.h"

#include <QDialog>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

// The dialogs open over `window` (and over those dialogs), in the order they were made.
void collectOpenDialogs(const QWidget* window, QList<QDialog*>& dialogs)
{
    for (QObject* child : window->children()) {
        auto* dialog = qobject_cast<QDialog*>(child);
        if (dialog && dialog->isVisible() && dialog->isWindow()) {
            dialogs.append(dialog);
            collectOpenDialogs(dialog, dialogs);
        }
    }
}

// Dialogs are windows of their own, so they are drawn over the boundary's picture where they stand.
void paintOpenDialogs(QWidget* boundary, QImage& image)
{
    QList<QDialog*> dialogs;
    collectOpenDialogs(boundary->window(), dialogs);
    if (dialogs.isEmpty())
        return;
    QPainter painter(&image);
    const QPoint origin = boundary->mapToGlobal(QPoint(0, 0));
    for (QDialog* dialog : dialogs)
        painter.drawPixmap(dialog->mapToGlobal(QPoint(0, 0)) - origin, dialog->grab());
}

} // namespace

std::optional<QImage> ScreenCapture::captureScreen() const
{
    if (!m_boundary)
        return std::nullopt;
    std::optional<QImage> image = render(m_boundary, captureRatio(m_boundary->devicePixelRatioF()));
    if (image)
        paintOpenDialogs(m_boundary, *image);
    return image;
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
