/*
 * Ties one window to a single conversation: the id is given at construction, and the public part
 * offers only reads of it. The private steps share their state through members: the controller,
 * the pending mentions, and optionals that tell "no message" or "no query" apart from a value. The
 * widget pointers start null, so they have to be set before a step uses them. Callers get raw
 * pointers and const references from the accessors, which are good only while the window lives.
 */
#pragma once

#include "core/audio/voice_note_recording_bar.h"
#include "features/team_chat/models/team_chat_mentions.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace oravela {

class AppIconButton;
class ClockTimer;
class ConversationComposer;
class ElidedLabel;
class MessageThreadView;
class TeamChatAvatarView;
class TeamChatFlashOverlay;
class TeamChatMentionPicker;
class TeamChatThreadController;

// The window of one team-chat conversation: its header (avatar, name, call for attention, minimise,
// close), the thread of messages and the composer. `standalone` (pop-up, narrow layout) leaves out
// "Minimizar". Everything it shows comes from the conversation's thread controller and the dock.
class ChatWindow : public QWidget
{
    Q_OBJECT

public:
    ChatWindow(QString conversationId, bool standalone, QWidget* parent = nullptr);
    // Defined out of line because ClockTimer is only forward declared here: the two unique_ptr
    // members need its full type to delete it, so an inline or defaulted destructor in this header
    // would not compile.
    ~ChatWindow() override;

    const QString& conversationId() const { return m_conversationId; }
    MessageThreadView* thread() const { return m_thread; }
    ConversationComposer* composer() const { return m_composer; }
    // Without a highlight this is nullopt, not an empty text, so test has_value() before reading
    // the id.
    const std::optional<QString>& highlightedMessage() const { return m_highlightId; }
    bool isFlashShown() const;
    TeamChatMentionPicker* mentionPicker() const { return m_picker; }
    const QList<PendingMention>& pendingMentions() const { return m_pendingMentions; }
    VoiceNoteRecordingBar* recordingBar() const { return m_recording; }

    static constexpr int followDistance = 120;
    static constexpr int maxFocusPages = 10;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader();
    void followConversation();
    void followThread();
    void followFlash();
    void showMessages();
    void sendTyped();
    void followMention();
    void showMentionPicker();
    void insertPickedMention(const QString& name, qint64 userId);
    void choosePhotoSource();
    QCoro::Task<void> sendPhoto(bool camera);
    void startRecording();
    void openAttachment(const QJsonObject& message);
    void downloadAttachment(const QJsonObject& message);
    void callAttention();
    void focusMessage(QString messageId);
    void endHighlight();

    QString m_conversationId;
    bool m_standalone;
    std::shared_ptr<TeamChatThreadController> m_controller;
    TeamChatAvatarView* m_avatar = nullptr;
    ElidedLabel* m_title = nullptr;
    AppIconButton* m_nudge = nullptr;
    AppIconButton* m_manage = nullptr;
    MessageThreadView* m_thread = nullptr;
    QLabel* m_empty = nullptr;
    ConversationComposer* m_composer = nullptr;
    TeamChatMentionPicker* m_picker = nullptr;
    std::optional<QString> m_mentionQuery;
    QList<PendingMention> m_pendingMentions;
    // Unlike the raw pointers around it, this one turns null by itself when the bar is deleted, so
    // it must be tested before each use.
    QPointer<VoiceNoteRecordingBar> m_recording;
    TeamChatFlashOverlay* m_flash = nullptr;
    std::unique_ptr<ClockTimer> m_highlightTimer;
    std::unique_ptr<ClockTimer> m_nudgeTimer;
    std::optional<QString> m_highlightId;
    std::optional<QString> m_focusTarget;
    bool m_shown = false;
    bool m_focusing = false;
    bool m_nudgeCooling = false;
};

} // namespace oravela
