/*
 * Paints a pill-shaped button by hand; clicks and the pressed and disabled states come from
 * QAbstractButton. sizeHint and paintEvent repeat the same numbers, 12 pixels at the sides and 6
 * after the icon, so a change in one must be made in the other. Setters that alter the size call
 * updateGeometry, while those that alter the look alone just repaint.
 */
#include "core/widgets/buttons/app_action_chip.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QEvent>
#include <QKeySequence>
#include <QPainter>

namespace oravela {

AppActionChip::AppActionChip(const QString& label, AppIconKind icon, const QColor& color, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_color(color)
{
    setObjectName(QStringLiteral("appActionChip"));
    setText(label);
    // The label is painted as written (names from the service among them): an "&" in it marks no shortcut.
    setShortcut(QKeySequence());
    setCursor(Qt::PointingHandCursor);
    QFont pill = font();
    pill.setPixelSize(12);
    pill.setWeight(QFont::DemiBold);
    setFont(pill);
}

void AppActionChip::setIconName(const QString& name)
{
    m_iconName = name;
    update();
}

void AppActionChip::setTinted(bool tinted)
{
    m_tinted = tinted;
    update();
}

void AppActionChip::setIconShown(bool shown)
{
    m_iconShown = shown;
    updateGeometry();
    update();
}

void AppActionChip::setIconPixels(int pixels)
{
    m_iconPixels = pixels;
    updateGeometry();
    update();
}

// An invalid colour, the constructor's default, means the theme's. It is looked up at each call,
// so the next paint follows a theme change.
QColor AppActionChip::contentColor() const { return m_color.isValid() ? m_color : appColors().inkSoft; }

QColor AppActionChip::outlineColor() const
{
    return m_color.isValid() ? withOpacity(m_color, 0.4) : appColors().border;
}

QSize AppActionChip::sizeHint() const
{
    // With a 14 pixel icon and a label 50 wide: 12 + 20 + 50 + 12 = 94. The height counts the
    // icon's size even when the icon is not shown.
    const int icon = m_iconShown ? m_iconPixels + 6 : 0;
    return { 12 + icon + fontMetrics().horizontalAdvance(text()) + 12,
        6 + std::max(m_iconPixels, fontMetrics().height()) + 6 };
}

// A label given later through setText grabs its "&" as a shortcut again: the first press of it lets it go.
bool AppActionChip::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        setShortcut(QKeySequence());
        return true;
    }
    return QAbstractButton::event(event);
}

void AppActionChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the one pixel pen falls on whole pixels and stays inside the widget.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(isEnabled() ? outlineColor() : appColors().borderSoft, 1));
    const double rest = m_tinted ? 0.10 : 0.0;
    // Pressed wins over hovered. At rest, hovered and pressed the fill is 0, 0.06 and 0.12, or
    // 0.10, 0.16 and 0.22 when tinted.
    const double fill = isDown() ? rest + 0.12 : m_hovered ? rest + 0.06 : rest;
    painter.setBrush(fill > 0 ? QBrush(withOpacity(contentColor(), fill)) : QBrush(Qt::transparent));
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    const QColor color = isEnabled() ? contentColor() : appColors().inkMuted;
    if (m_iconShown)
        painter.drawPixmap(QRect(12, (height() - m_iconPixels) / 2, m_iconPixels, m_iconPixels),
            m_iconName.isEmpty() ? appIconPixmap(m_icon, color, m_iconPixels)
                                 : iconPixmap(m_iconName, color, m_iconPixels));
    painter.setPen(color);
    // With the default icon the label starts at 12 + 14 + 6 = 32, the place sizeHint counted on.
    const int left = m_iconShown ? 12 + m_iconPixels + 6 : 12;
    painter.drawText(QRect(left, 0, width() - left - 12, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    paintFocusRing(painter, *this, pill, pill.height() / 2, currentAccent().focus);
}

void AppActionChip::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppActionChip::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace oravela

#include "moc_app_action_chip.cpp"
