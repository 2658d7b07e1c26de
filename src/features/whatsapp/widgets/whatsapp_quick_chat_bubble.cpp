/*
 * Builds one chat bubble from a message's JSON and paints the rounded shape behind it. The
 * constructor reads the direction once into a flag that then decides both the text colour and the
 * fill. Labels and their sizes are settled at construction, while the fill is chosen again at
 * every paint.
 */
#include "features/whatsapp/widgets/whatsapp_quick_chat_bubble.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/whatsapp/models/whatsapp_quick_chat_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

const QColor quickChatOutgoingFill(0xDC, 0xF8, 0xC6);
const QColor quickChatOutgoingText(0x1B, 0x1B, 0x1B);

} // namespace

// Only the exact text "out" makes the message outgoing; a missing or different direction counts as
// incoming.
WhatsAppQuickChatBubble::WhatsAppQuickChatBubble(const QJsonObject& message, QWidget* parent)
    : QFrame(parent)
    , m_outgoing(message.value(u"direction").toString() == u"out")
{
    setObjectName(QStringLiteral("whatsAppQuickChatBubble"));
    setMaximumWidth(300);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(2);
    // The green stays light in the dark theme too, so its text stays dark.
    const QString textStyle = m_outgoing ? QStringLiteral("color: %1;").arg(quickChatOutgoingText.name()) : QString();
    auto* firstLine = new QHBoxLayout;
    firstLine->setSpacing(4);
    if (quickChatIsAttachment(message)) {
        auto* icon = new QLabel(this);
        icon->setPixmap(
            appIconPixmap(AppIconKind::attachFile, m_outgoing ? quickChatOutgoingText : appColors().inkMuted, 14));
        firstLine->addWidget(icon);
    }
    auto* text = new QLabel(this);
    // Plain text keeps markup typed into a message from being rendered as rich text.
    text->setTextFormat(Qt::PlainText);
    text->setText(quickChatMessageText(message));
    text->setObjectName(QStringLiteral("whatsAppQuickChatText"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // For an incoming message the style is empty, so the label keeps the colour it inherits.
    text->setStyleSheet(textStyle);
    // The bubble sits aligned in its row, where a wrapped label gets neither its width nor its height:
    // both are measured here, up to the bubble's maximum width.
    const int textWidth = std::min(text->fontMetrics().horizontalAdvance(text->text()) + 2, 270);
    // A text measuring 100 px gets 102; one measuring 500 stops at 270 and wraps.
    text->setFixedWidth(textWidth);
    // The 10000 px tall rectangle only leaves room for the wrapped lines; the height used is that
    // of the text itself.
    text->setMinimumHeight(
        text->fontMetrics().boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, text->text()).height());
    firstLine->addWidget(text, 1);
    column->addLayout(firstLine);
    auto* time = new QLabel(this);
    time->setTextFormat(Qt::PlainText);
    time->setText(quickChatMessageTime(message));
    QFont small = time->font();
    small.setPixelSize(10);
    time->setFont(small);
    time->setStyleSheet(textStyle);
    time->setAlignment(Qt::AlignRight);
    column->addWidget(time);
}

void WhatsAppQuickChatBubble::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const AppColorsExt& colors = appColors();
    painter.setBrush(m_outgoing ? quickChatOutgoingFill : blendColor(colors.surface, colors.ink, 0.07));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    // Ended by hand because a widget takes one active painter at a time and the base class may
    // open its own on it.
    painter.end();
    QFrame::paintEvent(event);
}

} // namespace oravela

#include "moc_whatsapp_quick_chat_bubble.cpp"
