/*
 * Draws the panel's lines and catches clicks on a section's action. The view passes an index, and
 * its row is used to read the whole line from the model with rowAt(), since the model's roles
 * carry only the title. Drawing and hit test share actionRect(), so the clickable area is where
 * the label is seen. Conversations and members go to paintRow(); the other kinds are drawn in
 * paint() itself.
 */
#include "features/team_chat/widgets/team_chat_panel_delegate.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/team_chat/models/team_chat_badge.h"
#include "features/team_chat/widgets/team_chat_current_user.h"
#include "features/team_chat/widgets/team_chat_panel_model.h"

#include <QMouseEvent>
#include <QPainter>

namespace oravela {

namespace {

// Section headers are spaced capitals, set apart from the rows' titles.
QFont sectionFont(const QFont& base)
{
    QFont font = pixelFont(base, 11, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}

} // namespace

// The model is held by reference and must be the one the view shows, as lines are looked up in it
// by row number.
TeamChatPanelDelegate::TeamChatPanelDelegate(const TeamChatPanelModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

QSize TeamChatPanelDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    switch (m_model.rowAt(index.row()).kind) {
    case TeamChatPanelRow::Kind::conversation:
    case TeamChatPanelRow::Kind::member:
        return { option.rect.width(), 56 };
    case TeamChatPanelRow::Kind::divider:
        return { option.rect.width(), 9 };
    case TeamChatPanelRow::Kind::section:
    case TeamChatPanelRow::Kind::note:
        break;
    }
    return { option.rect.width(), 32 };
}

// The base class's paint() is not called, so the style draws no text or selection; the only
// highlight is the one in paintRow(). The save and restore keep one line's font, pen and brush
// from reaching the next, and cover paintRow()'s early return too.
void TeamChatPanelDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TeamChatPanelRow& line = m_model.rowAt(index.row());
    const AppColorsExt& colors = appColors();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect box = option.rect;
    switch (line.kind) {
    case TeamChatPanelRow::Kind::divider:
        // One pixel in the middle of the 9 px line leaves 4 px above and below.
        painter->fillRect(QRect(box.left(), box.center().y(), box.width(), 1), colors.borderSoft);
        break;
    case TeamChatPanelRow::Kind::section:
        painter->setFont(sectionFont(option.font));
        painter->setPen(colors.inkMuted);
        painter->drawText(box.adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, line.title);
        if (!line.action.isEmpty())
            paintAction(*painter, option, line.action);
        break;
    case TeamChatPanelRow::Kind::note:
        painter->setFont(pixelFont(option.font, 13, QFont::Normal));
        painter->setPen(colors.inkMuted);
        painter->drawText(box.adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, line.title);
        break;
    case TeamChatPanelRow::Kind::conversation:
    case TeamChatPanelRow::Kind::member:
        paintRow(*painter, option, index.row());
        break;
    }
    painter->restore();
}

// The 22 px added to the label hold the 18 px icon and a 4 px gap. In a row 400 wide starting at
// 0, right() is 399; a label 40 wide gives a width of 62 and x from 321 to 382.
QRect TeamChatPanelDelegate::actionRect(const QRect& row, const QFont& font, const QString& label)
{
    const QFont actionFont = pixelFont(font, 13, QFont::DemiBold);
    const int width = QFontMetrics(actionFont).horizontalAdvance(label) + 22;
    return QRect(row.right() - 16 - width, row.top(), width, row.height());
}

bool TeamChatPanelDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const TeamChatPanelRow& line = m_model.rowAt(index.row());
    if (event->type() == QEvent::MouseButtonRelease && !line.action.isEmpty()) {
        const auto* release = static_cast<const QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton
            && actionRect(option.rect, option.font, line.action).contains(release->position().toPoint()))
            Q_EMIT actionClicked(index.row());
    }
    // The click is not consumed by the action: the base class decides, and activateRow() does
    // nothing for a section if the list reports the click as well.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void TeamChatPanelDelegate::paintAction(
    QPainter& painter, const QStyleOptionViewItem& option, const QString& label) const
{
    // Must be the font actionRect() measures with, or the label may not fit its width.
    const QFont font = pixelFont(option.font, 13, QFont::DemiBold);
    const QRect text = actionRect(option.rect, option.font, label).adjusted(22, 0, 0, 0);
    painter.drawPixmap(text.left() - 22, text.center().y() - 9, iconPixmap(u"group_add", currentAccent().primary, 18));
    painter.setFont(font);
    painter.setPen(currentAccent().primary);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, label);
}

void TeamChatPanelDelegate::paintRow(QPainter& painter, const QStyleOptionViewItem& option, int row) const
{
    const TeamChatPanelRow& line = m_model.rowAt(row);
    const AppColorsExt& colors = appColors();
    const QRect box = option.rect;
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
        painter.fillRect(box, colors.background);
    m_avatars.paint(
        painter, QRectF(box.left() + 12, box.center().y() - 19, 40, 40), line.avatar, teamChatCurrentUserId());
    const QString badge = teamChatBadgeText(line.unread);
    int right = box.right() - 12;
    if (!badge.isEmpty()) {
        const QFont font = pixelFont(option.font, 11, QFont::Bold);
        // At least as wide as its 20 px height, so a short badge is a circle: text 7 wide gives
        // 20, text 14 wide gives 24.
        const int width = std::max(20, QFontMetrics(font).horizontalAdvance(badge) + 10);
        const QRect pill(right - width, box.center().y() - 10, width, 20);
        painter.setPen(Qt::NoPen);
        painter.setBrush(currentAccent().primary);
        painter.drawRoundedRect(pill, 10, 10);
        painter.setFont(font);
        painter.setPen(currentAccent().onPrimary);
        painter.drawText(pill, Qt::AlignCenter, badge);
        // The text ends 8 px before the badge. In a row 400 wide from 0, right starts at 387; a 20
        // px badge begins at 367, right becomes 359 and the text gets 359 - 64 = 295.
        right = pill.left() - 8;
    }
    const int left = box.left() + 64;
    // A row too narrow for any text gives width 0, not a negative one.
    const QRect text(left, box.top() + 8, std::max(0, right - left), box.height() - 16);
    const QFont titleFont = pixelFont(option.font, 14, QFont::DemiBold);
    painter.setFont(titleFont);
    painter.setPen(colors.ink);
    const QString title = QFontMetrics(titleFont).elidedText(line.title, Qt::ElideRight, text.width());
    // Contacts have no subtitle; their title is centred in the full height.
    if (line.subtitle.isEmpty()) {
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, title);
        return;
    }
    // The 40 px text area is split: the title sits at the bottom of the upper 20 px, the subtitle
    // starts 22 px down.
    painter.drawText(text.adjusted(0, 0, 0, -text.height() / 2), Qt::AlignBottom | Qt::AlignLeft, title);
    const QFont subtitleFont = pixelFont(option.font, 12, QFont::Normal);
    painter.setFont(subtitleFont);
    painter.setPen(colors.inkMuted);
    QString subtitle = line.subtitle;
    // A line break would push the rest of the message below the subtitle's single line.
    subtitle.replace(u'\n', u' ');
    painter.drawText(text.adjusted(0, text.height() / 2 + 2, 0, 0), Qt::AlignTop | Qt::AlignLeft,
        QFontMetrics(subtitleFont).elidedText(subtitle, Qt::ElideRight, text.width()));
}

} // namespace oravela
#include "moc_team_chat_panel_delegate.cpp"
