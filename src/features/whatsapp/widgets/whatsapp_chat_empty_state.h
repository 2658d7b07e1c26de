#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace oravela {

class WhatsAppChatState;

// The chat area while no conversation is open: how to begin ("Selecione uma conversa" with "Nova
// conversa"), or, without a number, where to configure one.
class WhatsAppChatEmptyState : public QWidget
{
    Q_OBJECT

public:
    explicit WhatsAppChatEmptyState(WhatsAppChatState& state, QWidget* parent = nullptr);

Q_SIGNALS:
    void createRequested();
    void settingsRequested();

private:
    void redraw();

    WhatsAppChatState& m_state;
    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_button;
};

} // namespace oravela
