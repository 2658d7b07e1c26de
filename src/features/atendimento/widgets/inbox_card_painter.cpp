/*
 * Measures and draws a conversation's card for the board, and answers which part of it lies under
 * a point. Size and drawing share their helpers: inboxBadgeRow places the badges for both
 * cardHeight and paintCard, and inboxMenuRect gives the button's place to drawing, hit test and
 * part lookup. The parts answered by partAt and menuEntries are the texts that
 * InboxBoardPage::runCardAction understands. The move entries come from the stages last given to
 * setStages.
 */
#include "features/atendimento/widgets/inbox_card_painter.h"

#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/board/board_card_text.h"
#include "core/widgets/conversation/contact_avatar.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "core/widgets/foundation/outlined_rounded_rect.h"
#include "features/atendimento/models/inbox_board_rules.h"
#include "features/atendimento/models/inbox_rules.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace oravela {

namespace {

constexpr int inboxCardPadding = 12;
constexpr int inboxCardAvatar = 32;
constexpr int inboxCardBadgeHeight = 22;

QString inboxCardNotes(const QJsonObject& card) { return readText(card, u"notes").trimmed(); }

QFont inboxSmallFont(const QFont& font) { return scaledFont(font, 0.86, 9); }

constexpr int inboxCardIcon = 14;
constexpr int inboxCardMemberAvatar = 20;

// Draws a pill, with a leading icon when named, and answers its width.
int inboxPaintPill(
    QPainter& painter, QPoint at, const QString& text, BadgeTone tone, const QFont& font, QStringView icon = {})
{
    // The box is the text plus 8 px at each side, and with an icon 14 + 4 px more: a 20-px text
    // gives 36, or 54 with an icon. inboxPillWidth does the same sum for the layout, so a change
    // here must be made there too.
    const BadgeColors colors = badgeColors(tone);
    const QFontMetrics metrics(font);
    const int iconRoom = icon.isEmpty() ? 0 : inboxCardIcon + 4;
    const int width = metrics.horizontalAdvance(text) + 16 + iconRoom;
    const QRect box(at, QSize(width, inboxCardBadgeHeight));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.fill);
    painter.drawRoundedRect(box, 11, 11);
    if (!icon.isEmpty()) {
        const QRect mark(box.left() + 8, box.top() + (box.height() - inboxCardIcon) / 2, inboxCardIcon, inboxCardIcon);
        painter.drawPixmap(mark, iconPixmap(icon, colors.text, inboxCardIcon));
    }
    painter.setPen(colors.text);
    painter.setFont(font);
    // Centring in what is right of the icon's room leaves a 4-px gap: the icon ends at 22 and the
    // text starts at 18 + 8 = 26.
    painter.drawText(box.adjusted(iconRoom, 0, 0, 0), Qt::AlignCenter, text);
    return width;
}

// A 30-px square 6 px from the top and right edges, in the card's own coordinates; on a card 300
// wide it spans 264 to 294.
QRect inboxMenuRect(const QSize& size) { return QRect(size.width() - 36, 6, 30, 30); }

int inboxPillWidth(const QString& text, const QFont& font, bool icon)
{
    return QFontMetrics(font).horizontalAdvance(text) + 16 + (icon ? inboxCardIcon + 4 : 0);
}

QString inboxCardOwner(const QJsonObject& card) { return readText(readMap(card, u"assignee"), u"name").trimmed(); }

// Where the priority, the message count and the owner go: side by side 4 px apart, a piece that does not fit
// on the line starting the next one (an owner alone on a line too long for it has its name cut).
struct InboxBadgeRow
{
    // The places are relative to the row's own top left corner; a null rectangle means the piece
    // is not shown.
    QRect priority;
    QRect count;
    QRect owner;
    int height = 0;
};

InboxBadgeRow inboxBadgeRow(const QJsonObject& card, int width, const QFont& smallFont)
{
    InboxBadgeRow row;
    QPoint at(0, 0);
    const auto place = [&at, width](int pieceWidth) {
        // The test on x keeps a piece too wide for any line on the current empty line instead of
        // leaving a blank one above it. At width 200, pieces of 70 and 50 go to x 0 and 74; one of
        // 100 would then end at 228, so it starts the next line at y 26.
        if (at.x() > 0 && at.x() + pieceWidth > width)
            at = QPoint(0, at.y() + inboxCardBadgeHeight + 4);
        const QRect box(at, QSize(std::min(pieceWidth, width), inboxCardBadgeHeight));
        at.rx() += box.width() + 4;
        return box;
    };
    if (atendimentoPriorityShown(card))
        row.priority = place(inboxPillWidth(atendimentoPriorityLabel(readText(card, u"priority")), smallFont, false));
    row.count = place(inboxPillWidth(QString::number(readInt(card, u"messages_count")), smallFont, true));
    const QString owner = inboxCardOwner(card);
    if (!owner.isEmpty())
        row.owner = place(inboxCardMemberAvatar + 5 + QFontMetrics(smallFont).horizontalAdvance(owner) + 1);
    // The count is placed for every card, so the row has at least one line: 22 px for one, 48 for
    // two.
    row.height = at.y() + inboxCardBadgeHeight;
    return row;
}

} // namespace

InboxCardPainter::InboxCardPainter()
    : m_avatars(std::make_unique<ContactAvatarPainter>(currentImageCache()))
{
}

QString InboxCardPainter::cardTitle(const QJsonObject& card) const { return inboxRowTitle(card); }

int InboxCardPainter::cardHeight(const QJsonObject& card, int width, const QFont& font) const
{
    const QFontMetrics metrics(font);
    // What is left beside the avatar and the button: on a card 300 wide, 300 - 24 - 32 - 8 - 30 =
    // 206. paintCard must arrive at the same width, since the name's height is measured for it
    // here.
    const int textWidth = std::max(40, width - inboxCardPadding * 2 - inboxCardAvatar - 8 - 30);
    const QRect name = metrics.boundingRect(
        QRect(0, 0, textWidth, metrics.lineSpacing() * 2), Qt::TextWordWrap, inboxRowTitle(card));
    // boundingRect can answer more than two lines for a long name, so the height is cut to two,
    // and the avatar's height is the least it can be.
    int height = inboxCardPadding + std::max(inboxCardAvatar, std::min(name.height(), metrics.lineSpacing() * 2)) + 8;
    // Notes take two lines of room even when one would do, as paintCard moves down by the same
    // amount.
    if (!inboxCardNotes(card).isEmpty())
        height += QFontMetrics(inboxSmallFont(font)).lineSpacing() * 2 + 6;
    return height + inboxBadgeRow(card, width - inboxCardPadding * 2, inboxSmallFont(font)).height + inboxCardPadding;
}

void InboxCardPainter::paintCard(QPainter& painter, const QRect& rect, const QJsonObject& card,
    const BoardCardPaintState& state, const QFont& font) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(state.dragged ? 0.4 : 1.0);
    // A 1-px border is centred on its path, so the half-pixel inset keeps it inside the card's
    // rectangle and on whole pixels.
    paintOutlinedRoundedRect(painter, QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 10,
        QPen(state.focused ? appColors().sage600 : appColors().border),
        state.mouse ? appColors().sage50 : appColors().surface);
    const QString title = inboxRowTitle(card);
    const QRect avatar(rect.left() + inboxCardPadding, rect.top() + inboxCardPadding, inboxCardAvatar, inboxCardAvatar);
    m_avatars->paint(painter, avatar,
        ContactAvatarFace { .label = title,
            .pictureUrl = readText(card, u"whatsapp_avatar_url"),
            .photoUrl = readText(readMap(card, u"patient"), u"photo_url"),
            .radius = inboxCardAvatar / 2.0,
            .colored = inboxIsOpen(card),
            .outlined = false,
            .group = inboxIsGroup(card) });
    const QFontMetrics metrics(font);
    const int textLeft = avatar.right() + 8;
    // QRect::right() is left + width - 1, so for a card 300 wide at x 0 this is 299 - 12 - 30 - 51
    // = 206, as in cardHeight.
    const int textWidth = std::max(40, rect.right() - inboxCardPadding - 30 - textLeft);
    QFont bold = font;
    bold.setWeight(QFont::DemiBold);
    painter.setFont(bold);
    painter.setPen(appColors().ink);
    const QRect nameBox(textLeft, avatar.top(), textWidth, metrics.lineSpacing() * 2);
    paintBoardCardText(painter, nameBox, title, bold, 2);
    // The helper works from the card's own corner, so the square is moved to where the card lies;
    // 6 px off each side leave 18 for the icon.
    const QRect menu = inboxMenuRect(rect.size()).translated(rect.topLeft());
    painter.drawPixmap(menu.adjusted(6, 6, -6, -6), iconPixmap(u"more_vert", appColors().inkMuted, 18));
    int top = avatar.top() + std::max(inboxCardAvatar, metrics.lineSpacing() * 2) + 8;
    const QString notes = inboxCardNotes(card);
    const QFont smallFont = inboxSmallFont(font);
    if (!notes.isEmpty()) {
        const QFontMetrics smallMetrics(smallFont);
        painter.setFont(smallFont);
        painter.setPen(appColors().inkMuted);
        const QRect mark(rect.left() + inboxCardPadding, top + (smallMetrics.lineSpacing() - inboxCardIcon) / 2,
            inboxCardIcon, inboxCardIcon);
        painter.drawPixmap(mark, iconPixmap(u"sticky_note_2", appColors().inkMuted, inboxCardIcon));
        const int textLeft = mark.right() + 5;
        const int width = rect.right() - inboxCardPadding - textLeft;
        // Line breaks and runs of spaces in the notes become single spaces, so short lines do not
        // use up the two available.
        paintBoardCardText(
            painter, QRect(textLeft, top, width, smallMetrics.lineSpacing() * 2), notes.simplified(), smallFont, 2);
        top += smallMetrics.lineSpacing() * 2 + 6;
    }
    const QPoint origin(rect.left() + inboxCardPadding, top);
    const InboxBadgeRow badges = inboxBadgeRow(card, rect.width() - inboxCardPadding * 2, smallFont);
    if (!badges.priority.isNull()) {
        const QString priority = readText(card, u"priority");
        inboxPaintPill(painter, badges.priority.topLeft() + origin, atendimentoPriorityLabel(priority),
            atendimentoPriorityTone(priority), smallFont);
    }
    inboxPaintPill(painter, badges.count.topLeft() + origin, QString::number(readInt(card, u"messages_count")),
        BadgeTone::neutral, smallFont, u"forum");
    if (badges.owner.isNull())
        return;
    const QRect owner = badges.owner.translated(origin);
    const QJsonObject assignee = readMap(card, u"assignee");
    const QString name = inboxCardOwner(card);
    const QRect face(owner.left(), owner.top() + (inboxCardBadgeHeight - inboxCardMemberAvatar) / 2,
        inboxCardMemberAvatar, inboxCardMemberAvatar);
    m_avatars->paint(painter, face,
        ContactAvatarFace {
            .label = name, .photoUrl = readText(assignee, u"avatar_url"), .radius = inboxCardMemberAvatar / 2.0 });
    // inboxBadgeRow keeps 20 + 5 + name + 1, and 25 of that go to the picture and the gap, so a
    // name of 60 px gets 61 and stays whole; it is cut when the piece was narrowed to the card.
    const QRect text(face.right() + 6, owner.top(), owner.right() - face.right() - 5, inboxCardBadgeHeight);
    painter.setFont(smallFont);
    painter.setPen(appColors().inkSoft);
    painter.drawText(
        text, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(smallFont).elidedText(name, Qt::ElideRight, text.width()));
}

// Outside the button the answer is empty, which the page takes as opening the conversation.
QString InboxCardPainter::partAt(const QJsonObject&, const QSize& size, QPoint point, const QFont&) const
{
    return inboxMenuRect(size).contains(point) ? inboxCardPart::menu : QString();
}

QRect InboxCardPainter::partRect(const QJsonObject&, const QSize& size, const QString& part, const QFont&) const
{
    return part == inboxCardPart::menu ? inboxMenuRect(size) : QRect();
}

QString InboxCardPainter::toolTipOf(const QJsonObject&, const QString& part) const
{
    return part == inboxCardPart::menu ? QStringLiteral("Ações do card") : QString();
}

QList<BoardCardMenuEntry> InboxCardPainter::menuEntries(const QJsonObject& card) const
{
    QList<BoardCardMenuEntry> entries { { inboxCardPart::open, QStringLiteral("Abrir conversa") } };
    for (const QString& key : atendimentoPriorityKeys())
        entries.append(
            { inboxCardPart::priorityPrefix + key, QStringLiteral("Prioridade: ") + atendimentoPriorityLabel(key) });
    entries.append({ inboxCardPart::notes, QStringLiteral("Editar notas") });
    // Without a mouse there is no drag: the other stages are offered here (the card's own is no move).
    const std::optional<QString> own = jsonIdAsString(card.value(u"stage_id"));
    // The divider goes before the first stage offered, not the first in the list: when the card is
    // in the first stage, that one is skipped and the second gets it.
    bool first = true;
    for (const QJsonObject& stage : m_stages) {
        const QString id = inboxIdOf(stage);
        if (own == id)
            continue;
        entries.append({ .part = inboxCardPart::stagePrefix + id,
            .label = QStringLiteral("Mover para etapa: ") + readText(stage, u"name"),
            .dividerBefore = first });
        first = false;
    }
    return entries;
}

} // namespace oravela
