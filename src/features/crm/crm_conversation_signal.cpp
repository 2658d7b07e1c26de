/*
 * Shows a lead's conversation as a one-line mark, either as a widget of its own or drawn into
 * someone else's row through the static paint. The widget reads the lead once, in its constructor,
 * and the optional content then governs its visibility, size, presses and painting. The static
 * open works from the lead alone, so list rows can use it without a widget.
 */
#include "features/crm/crm_conversation_signal.h"

#include "core/async/while_alive.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include <QPainter>
#include <QPainterPath>

namespace oravela {

namespace {

constexpr int crmSignalIcon = 16;
constexpr int crmSignalGap = 6;

} // namespace

CrmConversationSignal::CrmConversationSignal(const QJsonObject& lead, QWidget* parent)
    : PressableWidget(parent)
    , m_lead(lead)
    , m_content(crmConversationSignalContent(lead))
{
    setObjectName(QStringLiteral("crmConversationSignal"));
    setVisible(m_content.has_value());
    if (m_content) {
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Abrir conversa"));
    }
    connect(this, &PressableWidget::clicked, this, [this] { open(this, m_lead); });
}

QSize CrmConversationSignal::sizeHint() const
{
    if (!m_content)
        return { 0, 0 };
    return { 240, rowHeight(font()) };
}

QSize CrmConversationSignal::minimumSizeHint() const
{
    if (!m_content)
        return { 0, 0 };
    // 16 + 48 = 64 pixels is enough for the icon and a little text; paint elides whatever does not
    // fit.
    return { crmSignalIcon + 48, rowHeight(font()) };
}

int CrmConversationSignal::rowHeight(const QFont& font)
{
    // The taller of icon and badge decides, plus 4 pixels: a 20-pixel badge gives 24, a 14-pixel
    // one gives 16 + 4 = 20. The badge counts even when there is none to show, so rows in one font
    // share a height.
    return std::max(crmSignalIcon, badgePill::minimumSize(font).height()) + 4;
}

void CrmConversationSignal::paint(
    QPainter& painter, const QRect& area, const CrmConversationSignalContent& content, const QFont& font, bool hovered)
{
    // The painter belongs to the caller, so the hint, font and pen set below must be undone by the
    // restore at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (hovered) {
        QPainterPath path;
        path.addRoundedRect(QRectF(area), 6, 6);
        painter.fillPath(path, appColors().borderSoft);
    }
    const QRect icon(area.left() + 2, area.center().y() - crmSignalIcon / 2, crmSignalIcon, crmSignalIcon);
    painter.drawPixmap(icon, iconPixmap(QStringLiteral("chat"), currentAccent().primary, crmSignalIcon));
    // Right limit of the free space; the badge, when there is one, moves it left before the text
    // is laid out.
    int right = area.right() - 2;
    if (content.badge) {
        const QSize size = badgePill::size(font, *content.badge);
        // QRect::right() is left + width - 1, hence the + 1. In an area 200 wide starting at 0,
        // the limit is 197, so a 40-pixel pill starts at 158 and the text limit becomes 152.
        const QRect pill(right - size.width() + 1, area.center().y() - size.height() / 2, size.width(), size.height());
        badgePill::paint(painter, pill, *content.badge, badgeColors(BadgeTone::success), font);
        right = pill.left() - crmSignalGap;
    }
    QFont text = font;
    text.setWeight(content.unread ? QFont::DemiBold : QFont::Normal);
    painter.setFont(text);
    painter.setPen(appColors().ink);
    // Continuing that example, the icon ends at 17, so the text starts at 23 and is 152 - 17 - 6 =
    // 129 wide. In a very narrow area the width stops at 0 instead of going negative.
    const QRect line(
        icon.right() + crmSignalGap, area.top(), std::max(0, right - icon.right() - crmSignalGap), area.height());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(text).elidedText(content.text, Qt::ElideRight, line.width()));
    painter.restore();
}

void CrmConversationSignal::open(QWidget* context, const QJsonObject& lead)
{
    const std::optional<CrmConversationSignalContent> content = crmConversationSignalContent(lead);
    // A conversation without a usable id still shows its mark, but a click on it does nothing.
    if (!content || content->conversationId.isEmpty())
        return;
    whileAlive(context,
        WhatsAppQuickChatDialog::showForConversation(context, crmLeadTitle(lead), content->conversationId), [] {});
}

void CrmConversationSignal::paintEvent(QPaintEvent*)
{
    if (!m_content)
        return;
    QPainter painter(this);
    paint(painter, rect(), *m_content, font(), isHovered());
}

} // namespace oravela

#include "moc_crm_conversation_signal.cpp"
