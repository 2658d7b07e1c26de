#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppBadge;
class AppIconButton;
class BusySpinner;
class ConversationComposer;
class ErrorState;
class InboxState;
class MessageThreadView;
class SenderInstanceSelector;

// The middle of the inbox: the header of the conversation picked in the list (a back arrow when the page is
// narrow), its thread, and the bottom bar for replying (number, ready messages, AI suggestion).
class InboxChatPane : public QWidget
{
    Q_OBJECT

public:
    explicit InboxChatPane(InboxState& state, QWidget* parent = nullptr);

    void setCompact(bool compact);
    // The contact panel would fit beside the pane but is hidden: the header offers it again.
    void setPanelToggle(bool offered);
    AppIconButton* showPanelButton() const { return m_showPanel; }
    ConversationComposer* composer() const { return m_composer; }
    MessageThreadView* thread() const { return m_thread; }
    SenderInstanceSelector* senderSelector() const { return m_sender; }
    AppIconButton* readyMessagesButton() const { return m_readyMessages; }
    AppIconButton* suggestButton() const { return m_suggest; }
    QPushButton* statusButton() const { return m_statusButton; }
    QLabel* titleLabel() const { return m_title; }
    AppIconButton* backButton() const { return m_back; }
    QPushButton* remindersButton() const { return m_reminders; }
    ErrorState* threadError() const { return m_threadError; }

Q_SIGNALS:
    void readyMessagesRequested();
    void showPanelRequested();
    void remindersRequested();

private:
    QWidget* buildHeader();
    QWidget* buildThread();
    QWidget* buildComposer();
    void redraw();
    void redrawSelection();
    void redrawMessages(bool followNewest);
    void composerEdited(const QString& text);

    InboxState& m_state;
    QStackedWidget* m_pages = nullptr;
    QVBoxLayout* m_headerColumn = nullptr;
    QHBoxLayout* m_headerRow = nullptr;
    QWidget* m_headerActions = nullptr;
    AppIconButton* m_back = nullptr;
    QLabel* m_title = nullptr;
    AppBadge* m_openBadge = nullptr;
    AppBadge* m_closedBadge = nullptr;
    QPushButton* m_statusButton = nullptr;
    QPushButton* m_reminders = nullptr;
    AppIconButton* m_showPanel = nullptr;
    QStackedWidget* m_threadStack = nullptr;
    ErrorState* m_threadError = nullptr;
    MessageThreadView* m_thread = nullptr;
    ConversationComposer* m_composer = nullptr;
    SenderInstanceSelector* m_sender = nullptr;
    AppIconButton* m_readyMessages = nullptr;
    AppIconButton* m_suggest = nullptr;
    BusySpinner* m_suggestSpinner = nullptr;
    bool m_compact = false;
};

} // namespace oravela
