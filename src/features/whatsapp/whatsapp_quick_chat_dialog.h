#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <QPointer>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oravela {

class BusyButtonIcon;

// Whom the quick chat talks to: a patient (their latest WhatsApp conversation) or one inbox conversation.
struct WhatsAppQuickChatTarget
{
    std::optional<QString> patientId = std::nullopt;
    QString title = {};
    std::optional<QString> conversationId = std::nullopt;
    QString initialMessage = {};
};

// What the quick chat shows: the conversation found (none yet for a patient who never wrote) and its
// latest messages.
struct WhatsAppQuickChatThread
{
    std::optional<QString> conversationId = std::nullopt;
    std::optional<QJsonObject> conversation = std::nullopt;
    JsonList messages = {};
};

// A small WhatsApp chat over the current page: the latest messages, the numbers that send and receive,
// and a composer that sends one text at a time. It never polls.
class WhatsAppQuickChatDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("whatsAppQuickChat");

    WhatsAppQuickChatDialog(QWidget* context, WhatsAppQuickChatTarget target);

    static QCoro::Task<> show(QWidget* context, QString patientId, QString title, QString initialMessage = {});
    static QCoro::Task<> showForConversation(QWidget* context, QString title, QString conversationId);

    const std::optional<QString>& conversationId() const { return m_conversationId; }
    bool loading() const { return m_thread.isLoading(); }
    bool sending() const { return m_sending; }

    void load();
    void send();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildComposer();
    void redrawNumbers();
    void redrawBody();
    void redrawComposer();
    void fitComposer();
    void scrollToBottom();
    void openFullModule();
    void sendFailed(std::exception_ptr error);
    void clearSentText(const QString& sent);
    // Loaded and not failed since: a send may go out.
    bool isReady() const;

    WhatsAppQuickChatTarget m_target;
    std::optional<QString> m_conversationId;
    LoadState<WhatsAppQuickChatThread> m_thread;
    UnansweredSends m_sends;
    bool m_sending = false;
    QWidget* m_numbers = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPlainTextEdit* m_composer = nullptr;
    QPushButton* m_send = nullptr;
    BusyButtonIcon* m_sendBusy = nullptr;
};

} // namespace oravela
