#pragma once

#include "features/copilot/models/copilot_conversation.h"

#include <QWidget>

class QPushButton;

namespace oravela {

// One entry of the copilot conversation: a bubble (the user's text, or the reply as Markdown) followed by
// the attachments' names, the report cards, the operations carried out and the authorisation box; or, for a
// failure, its message with "Tentar novamente".
class CopilotTurnView : public QWidget
{
    Q_OBJECT

public:
    explicit CopilotTurnView(const CopilotTurn& turn, QWidget* parent = nullptr);

    // The box's and the retry's buttons answer only while nothing is being sent; an authorisation box
    // answers only while it is the conversation's latest (an older one would approve whatever is pending now).
    void setControls(bool sending, bool latest, bool canRetry);

Q_SIGNALS:
    void answered(const QString& text);
    void retryRequested();

private:
    void buildFailure(const CopilotTurn& turn);
    void buildBubble(const CopilotTurn& turn);
    QWidget* buildPendingBox(const QJsonObject& pending);

    QPushButton* m_authorise = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_retry = nullptr;
};

} // namespace oravela
