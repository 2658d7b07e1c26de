/*
 * Turns a dialog into a frameless popup that paints its own surface and shadow. The window is
 * larger than the visible surface by `shadow` on each side; the body's margins, placeSurface() and
 * paintEvent() all rely on that constant, so they must change together.
 */
#include "core/widgets/select/app_popup_panel.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace oravela {

AppPopupPanel::AppPopupPanel(QWidget* anchor)
    : AppDialog(dialogParentFor(anchor))
    , m_body(new QVBoxLayout(this))
{
    // Qt::Popup brings the closing on an outside click; the system's shadow is turned off because
    // paintEvent() draws one.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setWindowModality(Qt::NonModal);
    // Without this the strip around the surface would be opaque, hiding the rounded corners and
    // the fading shadow.
    setAttribute(Qt::WA_TranslucentBackground);
    setProperty("appSurface", false);
    m_body->setContentsMargins(shadow, shadow, shadow, shadow);
    m_body->setSpacing(0);
}

void AppPopupPanel::placeSurface(const QRect& surface)
{
    setGeometry(surface.adjusted(-shadow, -shadow, shadow, shadow));
}

void AppPopupPanel::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF surface = QRectF(rect()).adjusted(shadow, shadow, -shadow, -shadow);
    // A soft shadow made of widening, fading outlines, a little lower than the surface.
    painter.setBrush(Qt::NoBrush);
    for (int step = 1; step <= shadow; ++step) {
        // The opacity falls from 0.035 at step 1 to 0.035 * 1 / 8, about 0.004, at step 8.
        painter.setPen(QPen(withOpacity(colors.sage900, 0.035 * (shadow - step + 1) / shadow), 1));
        painter.drawRoundedRect(surface.adjusted(-step + 1, -step + 2, step - 1, step), 8 + step, 8 + step);
    }
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(colors.surface);
    // The half-pixel inset puts the 1 px border on whole pixels, which keeps its straight edges
    // sharp.
    painter.drawRoundedRect(surface.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace oravela

#include "moc_app_popup_panel.cpp"
