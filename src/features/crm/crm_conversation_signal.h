#pragma once

#include "core/widgets/foundation/pressable_widget.h"
#include "features/crm/crm_format.h"

#include <QJsonObject>

class QPainter;

namespace oravela {

// The one-line mark that a lead has a WhatsApp conversation: the chat icon, the last message (bold while
// some are unread) and the count of new messages. A click opens the conversation in the quick chat, titled
// with the lead's name. Draws nothing and takes no room for a lead without a conversation.
class CrmConversationSignal : public PressableWidget
{
    Q_OBJECT

public:
    explicit CrmConversationSignal(const QJsonObject& lead, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The same mark painted inside a list row.
    static int rowHeight(const QFont& font);
    static void paint(QPainter& painter, const QRect& area, const CrmConversationSignalContent& content,
        const QFont& font, bool hovered);
    // Opens the lead's conversation in the quick chat.
    static void open(QWidget* context, const QJsonObject& lead);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool takesPresses() const override { return m_content.has_value(); }

private:
    QJsonObject m_lead;
    std::optional<CrmConversationSignalContent> m_content;
};

} // namespace oravela
