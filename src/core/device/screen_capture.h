#pragma once

#include "core/state/provider.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace oravela {

// Photographs the app's screen for support tickets and quick tasks: the capture boundary the shell
// registers (everything inside it), at the window's pixel ratio kept within 1..2.
class ScreenCapture
{
public:
    void setBoundary(QWidget* boundary) { m_boundary = boundary; }
    QWidget* boundary() const { return m_boundary; }

    // The boundary with the dialogs open over its window drawn where they stand; none before the
    // boundary is registered and shown.
    std::optional<QImage> captureScreen() const;

    // The ratio of the image for a window of `devicePixelRatio` (1 when unknown).
    static qreal captureRatio(qreal devicePixelRatio);
    static std::optional<QImage> render(QWidget* boundary, qreal ratio);

private:
    QPointer<QWidget> m_boundary;
};

extern const Provider<ScreenCapture> screenCaptureProvider;

// Captures the boundary of the current scope.
std::optional<QImage> captureScreen();

} // namespace oravela
