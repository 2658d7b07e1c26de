#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class ContactAvatar;
class ElidedLabel;
class ConversationComposer;
class MessageThreadView;
class VoiceNoteRecordingBar;
class WhatsAppChatState;
class WhatsAppConversationActions;
class WhatsAppMessageSender;
class WhatsAppReadyMessagesPanel;
class WhatsAppReplyHelper;

// The open conversation of the WhatsApp page: the band with the contact, its number and the sending
// number, the state chip and the menu of actions; the thread; and at the bottom the composer, or what stands
// in for it (an archived or closed conversation's strip, the reconnect bar of a disconnected number, nothing
// for a user who may not write). Compact, the chips go to a strip under the band; with `showBack` the band
// starts with "Voltar".
class WhatsAppChatPanel : public QWidget
{
    Q_OBJECT

public:
    // `actions` belong to the page, which hands them to the patient panel too.
    WhatsAppChatPanel(WhatsAppChatState& state, WhatsAppConversationActions& actions, QWidget* parent = nullptr);
    ~WhatsAppChatPanel() override;
    // It fills the height it is given: its wrapped texts need not be measured at every layout pass of the page.
    bool hasHeightForWidth() const override { return false; }

    void setCompact(bool compact, bool showBack);
    bool isCompact() const { return m_compact; }
    ConversationComposer* composer() const { return m_composer; }
    MessageThreadView* thread() const { return m_thread; }
    WhatsAppMessageSender& sender() const { return *m_sender; }
    WhatsAppConversationActions& actions() const { return m_actions; }
    VoiceNoteRecordingBar* recordingBar() const;
    // The state chip shown now (in the band, or in the strip under it when compact).
    QPushButton* stateChip() const;
    AppIconButton* menuButton() const { return m_menu; }
    // The one in the header, or in the strip under it on a compact panel.
    QPushButton* patientButton() const;
    WhatsAppReplyHelper& replies() const { return *m_replies; }
    // Made when first shown or asked for: most conversations never open it.
    WhatsAppReadyMessagesPanel* readyMessages();
    // The AI attendant's chip shown now (hidden when the conversation has none) and its strip.
    QPushButton* agentChip() const;
    QLabel* agentStrip() const { return m_agentStrip; }
    AppIconButton* suggestButton() const { return m_suggest; }
    AppIconButton* templatesButton() const { return m_templatesButton; }

Q_SIGNALS:
    void reconnectRequested();
    void navigationRequested(const QString& location);
    void patientPanelRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the bottom shows: the page and the reconnect bar's text and icon.
    struct BottomFace
    {
        int page = 0;
        QString reconnectText;
        bool noNumbers = false;

        bool operator==(const BottomFace&) const = default;
    };

    QWidget* buildHeader();
    QWidget* buildThread();
    QWidget* buildBottom();
    QPushButton* makeStateChip(QWidget* parent);
    QPushButton* makePatientButton(QWidget* parent);
    void fitAgentStrip();
    QPushButton* makeAgentChip(QWidget* parent);
    void buildReplyTools();
    void openMessageActions(const QJsonObject& message, QPoint at);
    void redrawAgent();
    QWidget* stripWith(const QString& icon, const QString& text, const QString& action, std::function<void()> run);
    void openMenu();
    void startRecording();
    QCoro::Task<> openAttachment(QJsonObject message);
    QCoro::Task<> downloadAttachment(QJsonObject message);
    void openLink(const QString& address);
    void redrawHeader();
    void redrawThread(bool followNewest);
    void redrawBottom();
    void redrawChips();
    void selectionChanged();

    WhatsAppChatState& m_state;
    WhatsAppMessageSender* m_sender;
    WhatsAppConversationActions& m_actions;
    WhatsAppReplyHelper* m_replies = nullptr;
    WhatsAppReadyMessagesPanel* m_readyMessages = nullptr;
    int m_readyMessagesAt = 0; // its place in the layout
    QPushButton* m_agentChip = nullptr;
    QPushButton* m_stripAgentChip = nullptr;
    QWidget* m_agentStripBox = nullptr;
    QLabel* m_agentStripIcon = nullptr;
    QLabel* m_agentStrip = nullptr;
    AppIconButton* m_suggest = nullptr;
    QWidget* m_suggestBox = nullptr;
    AppIconButton* m_templatesButton = nullptr;
    bool m_compact = false;
    bool m_showBack = false;
    AppIconButton* m_back = nullptr;
    ContactAvatar* m_avatar = nullptr;
    QVBoxLayout* m_names = nullptr;
    QWidget* m_name = nullptr;
    QWidget* m_phoneLine = nullptr;
    QLabel* m_phone = nullptr;
    QWidget* m_viaLine = nullptr;
    ElidedLabel* m_via = nullptr;
    QWidget* m_bandChips = nullptr;
    QWidget* m_chipStrip = nullptr;
    QPushButton* m_stateChip = nullptr;
    QPushButton* m_stripChip = nullptr;
    AppIconButton* m_menu = nullptr;
    QPushButton* m_patientButton = nullptr;
    QPushButton* m_stripPatientButton = nullptr;
    QStackedWidget* m_threadStack = nullptr;
    MessageThreadView* m_thread = nullptr;
    QStackedWidget* m_bottom = nullptr;
    ConversationComposer* m_composer = nullptr;
    QLabel* m_reconnectText = nullptr;
    QWidget* m_archivedStrip = nullptr;
    QWidget* m_closedStrip = nullptr;
    QWidget* m_reconnectBar = nullptr;
    QWidget* m_nothing = nullptr;
    QPointer<VoiceNoteRecordingBar> m_recording;
    std::optional<QString> m_shownConversation;
    std::optional<BottomFace> m_bottomFace;
};

} // namespace oravela
