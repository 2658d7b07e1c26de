#pragma once

#include "core/conversation/unanswered_sends.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

class WhatsAppChatState;

// What the chat panel (and later the patient panel) changes on one conversation: archive, close and
// reopen, mark unread, and any change of its record. The service's answer replaces the list's entry and the
// open conversation; an answer about a conversation the user has left meanwhile changes nothing else.
class WhatsAppConversationActions : public QObject
{
    Q_OBJECT

public:
    explicit WhatsAppConversationActions(WhatsAppChatState& state, QObject* parent = nullptr);

    // True when the service took the changes; a refusal is told on the page.
    QCoro::Task<bool> updateConversation(QJsonObject conversation, QJsonObject changes);
    // Links the conversation to a patient, or unlinks it without one.
    QCoro::Task<> linkPatient(QJsonObject conversation, std::optional<QJsonObject> patient);
    QCoro::Task<> toggleArchive();
    QCoro::Task<> toggleStatus();
    QCoro::Task<> markUnread();
    // Pauses the AI attendant on the open conversation, or resumes it when paused.
    QCoro::Task<> toggleAgentPause();
    // Asks, then deletes a sent message for everyone in the conversation open when it was asked for.
    QCoro::Task<> revokeMessage(QWidget* context, QJsonObject message);
    bool isBusy() const { return m_busy > 0; }

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    void setBusy(int delta);
    // False when a toggle of that key is already on its way.
    bool startToggle(const QString& key);
    // One PUT of `changes`; the answer replaces the page's copy, a failure is told with `failure` in front.
    QCoro::Task<bool> save(QString conversationId, QJsonObject changes, QString failure);

    WhatsAppChatState& m_state;
    int m_busy = 0;
    // Messages whose deletion is on its way: a second ask for one of them waits for the first.
    QSet<QString> m_revoking;
    // Deletions whose answer was lost, kept with their keys for the next ask.
    UnansweredSends m_revokes;
    // The toggles on their way, by kind and conversation: a double click sends one change, not two.
    QSet<QString> m_toggling;
};

} // namespace oravela
