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
    // It fills the height it is given, hidden or not: its wrapped texts need not be measured at every layout
    // pass of the page.
    bool hasHeightForWidth() const override { return false; }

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
