/*
 * Paints a round icon button from the state that the setters and hover events leave behind. The
 * kind, name, colour, badge and outline setters just store a value and ask for a repaint, so
 * paintEvent settles which one wins. The centred square from iconRect() places the icon, the badge
 * and the spinner child, which keeps them aligned.
 */
#include "core/widgets/buttons/app_icon_button.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QPainter>

namespace oravela {

AppIconButton::AppIconButton(AppIconKind kind, const QString& tooltip, QWidget* parent, int iconSize, int buttonSize)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_iconSize(iconSize)
    , m_buttonSize(buttonSize)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(buttonSize, buttonSize);
}

void AppIconButton::setIconKind(AppIconKind kind)
{
    m_kind = kind;
    update();
}

void AppIconButton::setIconName(const QString& name)
{
    m_iconName = name;
    update();
}

void AppIconButton::setIconColor(const QColor& color)
{
    m_color = color;
    update();
}

void AppIconButton::setBadgeColor(const QColor& color)
{
    m_badge = color;
    update();
}

QSize AppIconButton::sizeHint() const { return { m_buttonSize, m_buttonSize }; }

// Integer division centres the icon: a 40 px button with a 20 px icon gives the square at (10,
// 10).
QRect AppIconButton::iconRect() const
{
    return { (width() - m_iconSize) / 2, (height() - m_iconSize) / 2, m_iconSize, m_iconSize };
}

void AppIconButton::setOutlined(bool outlined)
{
    m_outlined = outlined;
    update();
}

void AppIconButton::setKeepsColorWhenDisabled(bool keeps)
{
    m_keepsColorWhenDisabled = keeps;
    update();
}

void AppIconButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy && !m_spinner) {
        // Created on the first busy call and reused after that. Its colour is taken here once;
        // setIconColor does not pass later colours on.
        m_spinner = new BusySpinner(m_iconSize, m_color.isValid() ? m_color : appColors().inkMuted, this);
    }
    if (m_spinner) {
        m_spinner->setGeometry(iconRect());
        m_spinner->setVisible(busy);
    }
    update();
}

void AppIconButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    if (m_spinner)
        m_spinner->setGeometry(iconRect());
}

void AppIconButton::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isEnabled() && (m_hovered || isDown() || hasFocus())) {
        QColor circle = colors.ink;
        // Pressed outranks hover and focus, which share the weaker tint.
        circle.setAlphaF(isDown() ? 0.12f : 0.06f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(circle);
        painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
    }
    if (m_outlined) {
        painter.setPen(QPen(colors.border, 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel in, the 1 px pen stays inside the widget: on a 40 px button the ring runs
        // from 0.5 to 39.5.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    const QColor own = m_color.isValid() ? m_color : colors.inkMuted;
    // The disabled tint replaces even a colour set by the caller, unless m_keepsColorWhenDisabled
    // holds.
    const QColor color = !isEnabled() && !m_keepsColorWhenDisabled ? colors.inkMuted.lighter(130) : own;
    const QRect icon = iconRect();
    if (!m_busy)
        painter.drawPixmap(icon,
            m_iconName.isEmpty() ? appIconPixmap(m_kind, color, m_iconSize)
                                 : iconPixmap(m_iconName, color, m_iconSize));
    if (m_badge.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_badge);
        // QRect::right() is left + width - 1, so an icon at (10, 10) of 20 px puts the dot's
        // centre at (28, 12).
        painter.drawEllipse(QPointF(icon.right() - 1, icon.top() + 2), 4, 4);
    }
}

void AppIconButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppIconButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace oravela

#include "moc_app_icon_button.cpp"
