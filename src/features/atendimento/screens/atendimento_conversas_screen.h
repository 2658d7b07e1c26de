#pragma once

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QStackedWidget;

namespace oravela {

class InboxBoardPage;
class InboxChatPane;
class InboxListColumn;
class InboxState;
class WhatsAppPatientPanel;

// The inbox at "/atendimento/conversas": the list column beside the selected conversation from 900 px (the
// column takes 35 % of the width, 280–360 px), below that one of them at a time with a way back. The
// address's `status` ("open" or "closed") starts the status filter.
class AtendimentoConversasScreen : public QWidget
{
    Q_OBJECT

public:
    explicit AtendimentoConversasScreen(std::optional<QString> initialStatus, QWidget* parent = nullptr);
    ~AtendimentoConversasScreen() override;

    InboxState& state() const { return *m_state; }
    InboxListColumn* listColumn() const { return m_list; }
    InboxChatPane* chatPane() const { return m_chat; }
    InboxBoardPage* boardPage() const { return m_board; }
    QCoro::Task<> editNotes(QJsonObject conversation);
    QCoro::Task<> showReminders();
    QCoro::Task<> manageStages();
    // The contact panel beside the chat, while it is shown; null otherwise.
    WhatsAppPatientPanel* contactPanel() const;
    QCoro::Task<> createConversation();
    QCoro::Task<> showReadyMessages();
    // The ready messages are being read, or their sheet is open.
    bool isOfferingReadyMessages() const { return m_offeringReadyMessages; }

Q_SIGNALS:
    void navigationRequested(const QString& location);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void refreshContactPanel();

    QCoro::Task<> openFromBoard(QJsonObject conversation);
    QCoro::Task<> offerReadyMessages();

    InboxState* m_state;
    QStackedWidget* m_pages;
    QWidget* m_listPage;
    InboxListColumn* m_list;
    QWidget* m_divider;
    InboxChatPane* m_chat;
    QWidget* m_panelDivider;
    InboxBoardPage* m_board;
    WhatsAppPatientPanel* m_panel = nullptr;
    // What the panel was last given.
    QJsonObject m_panelFor;
    bool m_panelWrite = false;
    // The ready messages are being read or offered: a second press opens no second sheet.
    bool m_offeringReadyMessages = false;
};

} // namespace oravela
