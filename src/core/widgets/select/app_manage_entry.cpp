/*
 * Sizes and paints the manage row by hand on top of a plain button. The constructor takes text,
 * enabled state and cursor from the settings once, so a later change to them needs a new entry.
 * sizeHint() and paintEvent() must agree on the same row of margin, icon, gap and text. The
 * settings' onTap is not called here: the entry only gives the button's own signals.
 */
#include "core/widgets/select/app_manage_entry.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>

namespace oravela {

AppManageEntry::AppManageEntry(const AppSelectManage& manage, int iconSize, QWidget* parent)
    : QAbstractButton(parent)
    , m_iconSize(iconSize)
{
    setObjectName(QStringLiteral("appManageEntry"));
    setText(manage.enabled ? manage.label : QStringLiteral("Sem permissão para gerenciar"));
    setEnabled(manage.enabled);
    setCursor(manage.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A Tab stop after the options: Enter takes it as Space does.
    setFocusPolicy(Qt::StrongFocus);
    new EnterKeyClick(this);
    QFont small = font();
    small.setPixelSize(13);
    setFont(small);
}

void AppManageEntry::setMenuRowForm()
{
    m_rowHeight = 48;
    QFont menuFont = font();
    menuFont.setPixelSize(14);
    setFont(menuFont);
    updateGeometry();
}

QSize AppManageEntry::sizeHint() const
{
    // A row height of 0 means none was fixed, and the height follows the font: a font 16 px high
    // gives 36.
    const int height = m_rowHeight > 0 ? m_rowHeight : 20 + fontMetrics().height();
    // An 18 px icon and a 100 px text ask for 12 + 18 + 8 + 100 + 12 = 150 px.
    return { 12 + m_iconSize + 8 + fontMetrics().horizontalAdvance(text()) + 12, height };
}

void AppManageEntry::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    // A disabled entry gets no fill under the pointer, so it does not look clickable.
    if (isEnabled() && (m_hovered || isDown()))
        painter.fillRect(rect(), colors.sage50);
    paintFocusRing(painter, *this, QRectF(rect()), 4, currentAccent().focus);
    const QColor color = isEnabled() ? colors.inkSoft : colors.inkMuted.lighter(125);
    const QRect icon(12, (height() - m_iconSize) / 2, m_iconSize, m_iconSize);
    painter.drawPixmap(icon, appIconPixmap(AppIconKind::settings, color, m_iconSize));
    painter.setPen(color);
    // QRect::right() is the last pixel inside, so 9 makes the 8 px gap of sizeHint(): an 18 px
    // icon starting at 12 ends at 29 and the text starts at 38.
    const QRect textRect = rect().adjusted(icon.right() + 9, 0, -12, 0);
    painter.drawText(
        textRect, Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

void AppManageEntry::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppManageEntry::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace oravela

#include "moc_app_manage_entry.cpp"
