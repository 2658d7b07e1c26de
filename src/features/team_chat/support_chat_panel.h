#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppIconButton;
class BusySpinner;
class ConversationComposer;
class MessageThreadView;
class StatusBadge;
class SupportTypingBubble;
class SupportChatController;
class VoiceDictationButton;

// The support chat as the shell's side panel shows it: the header with the conversation's status and
// "Fechar", the thread (or the loading, error and welcome states) and the message field with dictation.
// Once tickets can be opened, the header offers "Abrir chamado" and a band invites to open one while the
// user waits for an agent.
// It only reads and drives the support chat controller; what is typed is lost with the panel.
class SupportChatPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 380;

    explicit SupportChatPanel(QWidget* parent = nullptr);

    // A link of a support message: an https address to the browser, a path of the program to the router,
    // anything else refused.
    // A browser that did not take the address is told over `context`.
    static void openSupportLink(const QString& route, QWidget* context = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildWelcome();
    QWidget* buildError();
    QWidget* buildTicketInvite();
    void openTicket();
    void render();
    void renderStatus();
    void renderInput();
    void takeDraft();
    void send();
    void useExample(const QString& text);
    void fitComposerRow();

    SupportChatController& m_controller;
    StatusBadge* m_badge = nullptr;
    BusySpinner* m_headerSpinner;
    QStackedWidget* m_body;
    QLabel* m_errorText;
    MessageThreadView* m_thread;
    SupportTypingBubble* m_typing;
    QWidget* m_ticketInvite = nullptr;
    ConversationComposer* m_composer;
    VoiceDictationButton* m_dictation;
    QWidget* m_badgeSlot;
    qsizetype m_shownCount = -1;
    int m_draftVersion = 0;
    bool m_wasSending = false;
    QPointer<QWidget> m_window;
};

} // namespace oravela
