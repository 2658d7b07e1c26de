#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/state/load_state.h"

#include <QJsonObject>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class BusyButtonIcon;
class ErrorState;
class TrailingTextArea;
class VoiceDictationButton;

// One support ticket: its details, the replies of both sides and a field to answer. A reply sent shows
// the ticket the service answered and asks the owner to reload its list; the field is locked until then.
class SupportTicketThread : public QWidget
{
    Q_OBJECT

public:
    // `sends` outlives the thread (the dialog's), so a reply whose answer was lost keeps its first keys when
    // the ticket is left and opened again.
    SupportTicketThread(
        QString ticketId, UnansweredSends sends, std::function<void()> onReplied, QWidget* parent = nullptr);

    void reload();
    bool isSending() const { return m_sending; }
    const QString& ticketId() const { return m_ticketId; }
    // The reply being written, kept by the dialog while the ticket is left for the list.
    QString replyText() const;
    void setReplyText(const QString& text);

Q_SIGNALS:
    void sendingChanged();

private:
    void render();
    void fillContent(const QJsonObject& ticket);
    QWidget* commentBubble(const QJsonObject& comment, QWidget* parent) const;
    QWidget* buildReplyRow();
    void send();
    void setSending(bool sending);

    QString m_ticketId;
    std::function<void()> m_onReplied;
    LoadState<QJsonObject> m_ticket;
    bool m_sending = false;
    // A reply whose answer was lost goes again under its first keys.
    const UnansweredSends m_sends;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentColumn = nullptr;
    TrailingTextArea* m_reply = nullptr;
    VoiceDictationButton* m_dictation = nullptr;
    QPushButton* m_send = nullptr;
    BusyButtonIcon* m_sendBusy = nullptr;
};

} // namespace oravela
