#pragma once

#include "features/whatsapp/screens/whatsapp_message_sender.h"

#include <QJsonObject>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

class WhatsAppChatState;

// What fills the composer without sending: a ready message with the open conversation's patient, next
// appointment and clinic, and the AI's suggested answer to the patient's last message. A filled text that
// arrives after another conversation was opened is dropped, so one patient's data never reaches another's
// composer. Also holds whether the ready-messages panel is open and the "/" query typed.
class WhatsAppReplyHelper : public QObject
{
    Q_OBJECT

public:
    WhatsAppReplyHelper(WhatsAppChatState& state, WhatsAppComposerAccess composer, std::function<bool()> sending,
        QObject* parent = nullptr);

    bool templatesShown() const { return m_templatesOpen || m_query.has_value(); }
    // Opened by the button (not by a "/" query): the button shows it in the accent.
    bool templatesOpen() const { return m_templatesOpen; }
    const std::optional<QString>& templateQuery() const { return m_query; }
    // The button's flip: a "/" query keeps the panel up on its own.
    void toggleTemplates();
    void closeTemplates();
    // The composer's text changed: a leading "/" on one line becomes the query.
    void composerEdited(const QString& text);
    QCoro::Task<> useTemplate(QJsonObject entry);

    bool isSuggesting() const { return m_suggesting; }
    QCoro::Task<> suggestReply();

Q_SIGNALS:
    void templatesChanged();
    void suggestingChanged(bool suggesting);

private:
    void setSuggesting(bool suggesting);
    void fill(const QString& text);

    WhatsAppChatState& m_state;
    WhatsAppComposerAccess m_composer;
    std::function<bool()> m_sending;
    bool m_templatesOpen = false;
    std::optional<QString> m_query;
    // The newest ready message picked: an older pick whose appointments answer later fills nothing.
    quint64 m_templatePick = 0;
    bool m_suggesting = false;
};

} // namespace oravela
