#include "features/access/widgets/member_row_delegate.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/select/app_select_avatar.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace oravela {

namespace {

constexpr int memberRowPadding = 12;
constexpr int memberAvatarSize = 40;
constexpr int memberCrownSize = 18;
constexpr int memberBadgeGap = 4;

BadgeTone memberBadgeTone(MemberBadgeTone tone)
{
    switch (tone) {
    case MemberBadgeTone::sage:
        return BadgeTone::sage;
    case MemberBadgeTone::gold:
        return BadgeTone::gold;
    case MemberBadgeTone::success:
        return BadgeTone::success;
    case MemberBadgeTone::danger:
        return BadgeTone::danger;
    case MemberBadgeTone::neutral:
        break;
    }
    return BadgeTone::neutral;
}

QJsonObject memberOf(const QModelIndex& index) { return index.data(JsonRecordModel::RecordRole).toJsonObject(); }

QString memberSubtitle(const QJsonObject& member)
{
    QStringList parts;
    for (const QString& part : { readText(member, u"email"), unitAccessLabel(member) }) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(" · "));
}

// The text column of a compact row: after the avatar, up to the row's padding.
int compactLineWidth(int itemWidth) { return itemWidth - 2 * memberRowPadding - memberAvatarSize - 12; }

// Where each badge sits when the badges wrap in `width`, from the line's top left; a badge wider than the line
// is narrowed to it.
QList<QRect> wrappedBadgeRects(const QList<MemberBadge>& badges, int width, const QFont& base)
{
    QList<QRect> rects;
    int x = 0;
    int y = 0;
    for (const MemberBadge& badge : badges) {
        QSize size = badgePill::size(base, badge.label);
        size.setWidth(std::min(size.width(), std::max(1, width)));
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += size.height() + memberBadgeGap;
        }
        rects.append(QRect(QPoint(x, y), size));
        x += size.width() + memberBadgeGap;
    }
    return rects;
}

// The compact line leaves out "Todas as clínicas": the badges then wrap alone.
QString compactUnits(const QJsonObject& member)
{
    const QString units = unitAccessLabel(member);
    return units == u"Todas as clínicas" ? QString() : units;
}

} // namespace

MemberRowDelegate::MemberRowDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

QSize MemberRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Rows span the list's width; the list lays them out again when it is resized.
    const int width = m_view ? m_view->viewport()->width() : 0;
    if (!m_compact)
        return { width, wideRowHeight };
    const QJsonObject member = memberOf(index);
    if (!compactUnits(member).isEmpty())
        return { width, compactRowHeight };
    const QList<QRect> rects = wrappedBadgeRects(
        memberBadges(member, memberRowFlags(member, m_viewer)), compactLineWidth(width), rowFonts(option.font).line);
    const int extra = rects.isEmpty() ? 0 : rects.last().top();
    return { width, compactRowHeight + extra };
}

QRect MemberRowDelegate::actionRect(const QRect& item, const QJsonObject& member) const
{
    const MemberTrailing trailing = memberTrailing(memberRowFlags(member, m_viewer), m_viewer, m_compact);
    if (trailing == MemberTrailing::none)
        return {};
    const int centre = m_compact ? item.top() + 28 : item.center().y();
    return QRect(item.right() - memberRowPadding - actionSize + 1, centre - actionSize / 2, actionSize, actionSize);
}

const MemberRowDelegate::RowFonts& MemberRowDelegate::rowFonts(const QFont& base) const
{
    if (!m_fonts || m_fonts->base != base)
        m_fonts = RowFonts { base, pixelFont(base, 15, QFont::DemiBold), pixelFont(base, 13, QFont::Normal) };
    return *m_fonts;
}

QRect MemberRowDelegate::crownRect(const QRect& item, const QJsonObject& member, const QFont& font) const
{
    if (readText(member, u"role") != u"owner")
        return {};
    const QFont& title = rowFonts(font).title;
    const int left = item.left() + memberRowPadding + memberAvatarSize + 12;
    const int top = m_compact ? item.top() + 10 : item.center().y() - 20;
    const int nameWidth = QFontMetrics(title).horizontalAdvance(readText(member, u"name"));
    return QRect(left + nameWidth + 4, top + 1, memberCrownSize, memberCrownSize);
}

void MemberRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QJsonObject member = memberOf(index);
    const AppColorsExt& colors = appColors();
    const MemberRowFlags row = memberRowFlags(member, m_viewer);
    const MemberTrailing trailing = memberTrailing(row, m_viewer, m_compact);
    const QRect item = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool focused = (option.state & QStyle::State_HasFocus) && m_view && m_view->hasFocus();
    if ((hovered && memberTap(row) != MemberTap::none) || focused)
        painter->fillRect(item.adjusted(0, 0, 0, -1), colors.sage50);
    // The separator as the fill an antialiased one-pixel line would leave, without stroking it.
    painter->fillRect(QRectF(item.left() - 0.5, item.bottom() - 0.5, item.width(), 1.0), colors.borderSoft);
    // Where the keyboard stands: Enter acts as a tap, the menu key opens the row's action.
    if (focused) {
        painter->setPen(QPen(colors.sage500, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(item).adjusted(0.5, 0.5, -0.5, -1.5));
    }

    const int left = item.left() + memberRowPadding;
    const int avatarTop = m_compact ? item.top() + 10 : item.center().y() - memberAvatarSize / 2;
    paintAvatar(*painter, QRectF(left, avatarTop, memberAvatarSize, memberAvatarSize), readText(member, u"name"),
        readText(member, u"avatar_url"));

    const QRect action = actionRect(item, member);
    std::optional<QPoint> mouse;
    if (hovered && m_view)
        mouse = m_view->viewport()->mapFromGlobal(QCursor::pos());
    paintAction(*painter, action, trailing, mouse && action.contains(*mouse));

    const QList<MemberBadge> badges = memberBadges(member, row);
    int textRight = (action.isValid() ? action.left() - 8 : item.right() - memberRowPadding);
    if (!m_compact)
        textRight = paintWideBadges(*painter, badges, textRight, item.center().y()) - 12;
    const int textLeft = left + memberAvatarSize + 12;
    const int textWidth = std::max(40, textRight - textLeft);
    const int top = m_compact ? item.top() + 10 : item.center().y() - 20;

    const RowFonts& fonts = rowFonts(option.font);
    const QFont& title = fonts.title;
    const QRect crown = crownRect(item, member, option.font);
    const int nameWidth = crown.isValid() ? std::max(20, textWidth - memberCrownSize - 4) : textWidth;
    painter->setFont(title);
    painter->setPen(colors.ink);
    const QString name = QFontMetrics(title).elidedText(readText(member, u"name"), Qt::ElideRight, nameWidth);
    painter->drawText(QRect(textLeft, top, nameWidth, 20), Qt::AlignLeft | Qt::AlignVCenter, name);
    if (crown.isValid()) {
        const int crownLeft = std::min(crown.left(), textLeft + nameWidth + 4);
        painter->drawPixmap(QRect(crownLeft, crown.top(), memberCrownSize, memberCrownSize),
            iconPixmap(u"crown", colors.gold700, memberCrownSize));
    }
    const QFont& line = fonts.line;
    painter->setFont(line);
    painter->setPen(colors.inkMuted);
    const QString subtitle = m_compact ? readText(member, u"email") : memberSubtitle(member);
    painter->drawText(QRect(textLeft, top + 22, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(line).elidedText(subtitle, Qt::ElideRight, textWidth));
    if (m_compact) {
        paintCompactLine(*painter, badges, compactUnits(member),
            QRect(textLeft, top + 46, item.right() - memberRowPadding - textLeft + 1, 24));
    }
    painter->restore();
}

int MemberRowDelegate::paintWideBadges(
    QPainter& painter, const QList<MemberBadge>& badges, int right, int centreY) const
{
    const QFont base = painter.font();
    QList<QSize> sizes;
    int width = 0;
    for (const MemberBadge& badge : badges) {
        sizes.append(badgePill::size(base, badge.label));
        width += sizes.last().width() + memberBadgeGap;
    }
    int x = right - width + memberBadgeGap;
    const int left = x;
    for (qsizetype i = 0; i < badges.size(); ++i) {
        const QSize size = sizes.at(i);
        badgePill::paint(painter, QRect(QPoint(x, centreY - size.height() / 2), size), badges.at(i).label,
            badgeColors(memberBadgeTone(badges.at(i).tone)), base);
        x += size.width() + memberBadgeGap;
    }
    return left;
}

void MemberRowDelegate::paintCompactLine(
    QPainter& painter, const QList<MemberBadge>& badges, const QString& units, const QRect& line) const
{
    const QFont base = painter.font();
    if (units.isEmpty()) {
        const QList<QRect> rects = wrappedBadgeRects(badges, line.width(), base);
        for (qsizetype i = 0; i < badges.size(); ++i) {
            const QRect pill = rects.at(i).translated(line.left(), line.center().y() - rects.at(i).height() / 2);
            badgePill::paint(painter, pill, badges.at(i).label, badgeColors(memberBadgeTone(badges.at(i).tone)), base);
        }
        return;
    }
    int x = line.left();
    for (qsizetype i = 0; i < badges.size(); ++i) {
        QSize size = badgePill::size(base, badges.at(i).label);
        // The last badge gives way before the line runs out; the units follow in what is left.
        const int room = line.right() - x + 1;
        if (i == badges.size() - 1 && size.width() > room)
            size.setWidth(std::max(badgePill::minimumSize(base).width(), room));
        if (x + size.width() > line.right() + 1)
            break;
        badgePill::paint(painter, QRect(QPoint(x, line.center().y() - size.height() / 2), size), badges.at(i).label,
            badgeColors(memberBadgeTone(badges.at(i).tone)), base);
        x += size.width() + memberBadgeGap;
    }
    if (units.isEmpty() || x >= line.right())
        return;
    const QRect text(x, line.top(), line.right() - x + 1, line.height());
    painter.setPen(appColors().inkMuted);
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter, painter.fontMetrics().elidedText(units, Qt::ElideRight, text.width()));
}

void MemberRowDelegate::paintAction(QPainter& painter, const QRect& rect, MemberTrailing trailing, bool hovered) const
{
    if (!rect.isValid())
        return;
    const AppColorsExt& colors = appColors();
    if (hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.sage100);
        painter.drawEllipse(rect);
    }
    const QString icon
        = trailing == MemberTrailing::ownProfileButton ? QStringLiteral("person") : QStringLiteral("more_vert");
    painter.drawPixmap(rect.center().x() - 10, rect.center().y() - 10, iconPixmap(icon, colors.inkMuted, 20));
}

bool MemberRowDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::MouseMove && m_view) {
        m_view->viewport()->update(option.rect);
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QJsonObject member = memberOf(index);
    const QRect action = actionRect(option.rect, member);
    if (action.contains(mouse->position().toPoint())) {
        const QPoint below
            = m_view ? m_view->viewport()->mapToGlobal(action.bottomLeft()) : mouse->globalPosition().toPoint();
        Q_EMIT actionClicked(member, below);
        return true;
    }
    Q_EMIT rowTapped(member);
    return true;
}

bool MemberRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QJsonObject member = memberOf(index);
    const QRect action = actionRect(option.rect, member);
    const bool ownProfile
        = memberTrailing(memberRowFlags(member, m_viewer), m_viewer, m_compact) == MemberTrailing::ownProfileButton;
    if (action.contains(event->pos()) && ownProfile) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Meu perfil"), view->viewport(), action);
        return true;
    }
    const QRect crown = crownRect(option.rect, member, option.font);
    if (crown.isValid() && crown.contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Titular · acesso master"), view->viewport(), crown);
        return true;
    }
    QToolTip::hideText();
    return true;
}

} // namespace oravela

#include "moc_member_row_delegate.cpp"
