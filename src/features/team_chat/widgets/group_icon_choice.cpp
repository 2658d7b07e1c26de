/*
 * Draws one selectable icon button whose look is pushed in from outside. setLook stores the fill
 * and the choice and schedules a repaint, and paintEvent works from those two values alone.
 */
#include "features/team_chat/widgets/group_icon_choice.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/team_chat/widgets/team_chat_group_avatar.h"

#include <QPainter>

namespace oravela {

GroupIconChoice::GroupIconChoice(QString key, QString iconName, QWidget* parent)
    : QAbstractButton(parent)
    , m_key(std::move(key))
    , m_iconName(std::move(iconName))
{
    setFixedSize(44, 44);
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_key);
    setAccessibleName(m_key);
}

void GroupIconChoice::setLook(const QColor& fill, bool selected)
{
    m_fill = fill;
    m_selected = selected;
    update();
}

void GroupIconChoice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_selected ? QPen(currentAccent().primary, 3) : Qt::NoPen);
    painter.setBrush(m_fill);
    // A 3 px pen straddles the outline, so half of it, 1.5 px, is kept free on each side. The
    // inset stays without a ring, so choosing an icon does not resize its circle.
    painter.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    const QPixmap icon = iconPixmap(m_iconName, groupAvatarInk(m_fill), 22, devicePixelRatioF());
    painter.drawPixmap(QRectF(11, 11, 22, 22), icon, QRectF(icon.rect()));
}

} // namespace oravela
#include "moc_group_icon_choice.cpp"
