/*
 * Swaps a button's icon for an arc that a timer redraws, and puts the saved icon, and in label
 * place the text and minimum width, back when the work ends.
 */
#include "core/widgets/foundation/busy_button_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace oravela {

BusyButtonIcon::BusyButtonIcon(QPushButton* button, const QColor& color, Place place)
    : QObject(button)
    , m_button(button)
    , m_color(color)
    , m_place(place)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(40);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // 20 degrees every 40 ms make a full turn in 18 steps, about 720 ms; after 340 comes 0.
        m_angle = (m_angle + 20) % 360;
        drawFrame();
    });
}

void BusyButtonIcon::setBusy(bool busy)
{
    // A second setBusy(true) must stop here, or the arc itself would be saved as the resting icon.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        m_restingIcon = m_button->icon();
        if (m_place == Place::label) {
            m_restingText = m_button->text();
            m_restingMinimumWidth = m_button->minimumWidth();
            // Holds the current width before the text goes, or a layout could shrink the button.
            m_button->setMinimumWidth(m_button->width());
            m_button->setText(QString());
        }
        drawFrame();
        m_timer->start();
        return;
    }
    m_timer->stop();
    m_button->setIcon(m_restingIcon);
    if (m_place == Place::label) {
        m_button->setText(m_restingText);
        m_button->setMinimumWidth(m_restingMinimumWidth);
    }
}

void BusyButtonIcon::drawFrame()
{
    const qreal ratio = m_button->devicePixelRatioF();
    const QSize size = m_button->iconSize();
    // The pixmap is sized in device pixels: an icon of 16 at a ratio of 1.5 gets 24, while the
    // painting below stays in logical units.
    QPixmap frame(size * ratio);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, 2, Qt::SolidLine, Qt::RoundCap));
    const QRectF arc = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 2, -2, -2);
    painter.drawArc(arc, -m_angle * 16, 270 * 16);
    painter.end();
    m_button->setIcon(QIcon(frame));
}

} // namespace oravela

#include "moc_busy_button_icon.cpp"
