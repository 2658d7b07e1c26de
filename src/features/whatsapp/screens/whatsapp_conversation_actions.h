#pragma once

#include <QJsonObject>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>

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

    QCoro::Task<> updateConversation(QJsonObject conversation, QJsonObject changes);
    // Links the conversation to a patient, or unlinks it without one.
    QCoro::Task<> linkPatient(QJsonObject conversation, std::optional<QJsonObject> patient);
    QCoro::Task<> toggleArchive();
    QCoro::Task<> toggleStatus();
    QCoro::Task<> markUnread();
    bool isBusy() const { return m_busy > 0; }

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    void setBusy(int delta);

    WhatsAppChatState& m_state;
    int m_busy = 0;
};

} // namespace oravela
