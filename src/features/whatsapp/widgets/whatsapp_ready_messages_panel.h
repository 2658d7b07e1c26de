#pragma once

#include <QWidget>

class QLabel;
class QListWidget;

namespace oravela {

class WhatsAppChatState;
class WhatsAppReplyHelper;

// The ready messages above the composer, filtered by the "/" query: a row per message (name, first line of
// its text), or a muted line when none is listed. "Cadastrar" asks for the settings' ready-messages tab.
class WhatsAppReadyMessagesPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxPanelHeight = 200;

    WhatsAppReadyMessagesPanel(WhatsAppChatState& state, WhatsAppReplyHelper& helper, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QLabel* emptyText() const { return m_empty; }

Q_SIGNALS:
    void registerRequested();

private:
    void redraw();

    WhatsAppChatState& m_state;
    WhatsAppReplyHelper& m_helper;
    QListWidget* m_list;
    QLabel* m_empty;
};

} // namespace oravela
