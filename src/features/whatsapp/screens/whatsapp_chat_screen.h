#pragma once

#include "core/screens/route_inputs_receiver.h"
#include "features/whatsapp/screens/whatsapp_chat_state.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QDialog;
class QStackedWidget;

namespace oravela {

class WhatsAppChatEmptyState;
class WhatsAppChatPanel;
class WhatsAppConversationActions;
class WhatsAppConversationPane;
class WhatsAppPatientPanel;
class WhatsAppPatientPanelHost;
struct WhatsAppPatientPanelArgs;

// The WhatsApp page at "/whatsapp": the conversation list beside the open conversation (or, below 720 px,
// one of them at a time, the conversation with a way back). The list takes 0.4 of the width, between 280
// and 640 px; the conversation goes compact when less than 600 px remain for it. A new address of the page
// ("?conversation=", "?patient=", "?phone=", "&draft=") opens its conversation in place.
class WhatsAppChatScreen : public QWidget, public RouteInputsReceiver
{
    Q_OBJECT

public:
    static constexpr int twoPaneWidth = 720;
    static constexpr int wideWidth = 1100;
    static constexpr int dockedPanelWidth = 300;

    explicit WhatsAppChatScreen(WhatsAppChatRoute route, QWidget* parent = nullptr);
    ~WhatsAppChatScreen() override;

    WhatsAppChatState& state() const { return *m_state; }
    // Made right after the page's first frame, which shows the loading face, or when asked for here.
    WhatsAppConversationPane* conversationPane();
    WhatsAppChatEmptyState* emptyState();
    // Made when a conversation is first opened (right after the first frame when the address names one), or
    // when asked for here.
    WhatsAppChatPanel* chatPanel();
    bool isWideLayout() const { return m_wide; }
    // The patient panel docked beside the chat (wide layouts), or the one in the side sheet; null when none.
    WhatsAppPatientPanel* dockedPatientPanel() const;
    WhatsAppPatientPanel* sheetPatientPanel() const;
    // The chat's "Paciente" button: docks or undocks the panel when wide, else opens the side sheet.
    void togglePatientPanel();

    void takeRouteState(const RouteState& state) override;
    static WhatsAppChatRoute routeOf(const RouteState& state);

Q_SIGNALS:
    void navigationRequested(const QString& location);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void makeContent();
    WhatsAppChatPanel* makeChatPanel();
    void setChatCompact(bool compact, bool showBack);
    QCoro::Task<> createConversation();
    QCoro::Task<> reconnect();
    void openSettings();
    void refreshPatientPanels();
    WhatsAppPatientPanelArgs dockedPanelArgs(const QJsonObject& selected);
    void dockPatientPanel(const QJsonObject& selected);
    void openPatientSheet();

    WhatsAppChatState* m_state;
    QStackedWidget* m_pages;
    QWidget* m_content;
    WhatsAppConversationPane* m_pane = nullptr;
    QWidget* m_divider = nullptr;
    QStackedWidget* m_right = nullptr;
    WhatsAppChatEmptyState* m_empty = nullptr;
    WhatsAppConversationActions* m_actions;
    WhatsAppChatPanel* m_chat = nullptr;
    bool m_wide = false;
    bool m_compactChat = false;
    bool m_chatBack = false;
    WhatsAppPatientPanelHost* m_panelHost;
    WhatsAppPatientPanel* m_docked = nullptr;
    // Wanted from the start: a wide window shows the selected conversation's patient beside it.
    bool m_panelOpen = true;
    QPointer<QDialog> m_sheet;
    QPointer<WhatsAppPatientPanel> m_sheetPanel;
};

} // namespace oravela
