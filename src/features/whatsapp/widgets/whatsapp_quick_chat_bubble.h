#pragma once

#include <QFrame>
#include <QJsonObject>

namespace oravela {

// One message of the quick chat: the clinic's on the right in WhatsApp's light green, the patient's on the
// left in the theme's surface colour (read when painted, so a theme switch repaints it right).
class WhatsAppQuickChatBubble : public QFrame
{
    Q_OBJECT

public:
    WhatsAppQuickChatBubble(const QJsonObject& message, QWidget* parent = nullptr);

    bool outgoing() const { return m_outgoing; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_outgoing;
};

} // namespace oravela
