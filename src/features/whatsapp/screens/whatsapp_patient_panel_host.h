#pragma once

#include "features/whatsapp/whatsapp_patient_panel.h"

#include <QJsonObject>
#include <QObject>

#include <functional>

namespace oravela {

class WhatsAppChatState;
class WhatsAppConversationActions;

// How the WhatsApp page feeds the patient panel: the arguments of a conversation, with the write
// callbacks only for a user holding "whatsapp.write" (owner ones never for a group). Changes go to the
// service through the page's conversation actions; a tags change only lays the new tags over the page's
// copy, since the section already saved them.
class WhatsAppPatientPanelHost : public QObject
{
    Q_OBJECT

public:
    WhatsAppPatientPanelHost(WhatsAppChatState& state, WhatsAppConversationActions& actions, QObject* parent = nullptr);

    WhatsAppPatientPanelArgs argsFor(const QJsonObject& conversation, std::function<void()> close) const;

private:
    WhatsAppChatState& m_state;
    WhatsAppConversationActions& m_actions;
};

} // namespace oravela
