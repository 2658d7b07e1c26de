#pragma once

#include "features/whatsapp/whatsapp_patient_panel.h"

#include <QJsonObject>

#include <functional>

namespace oravela {

class InboxState;

// What the inbox hands the contact panel for one conversation: no teams, a group's patient ignored, the write
// callbacks only for whoever may write (owner and lead outside groups), every change through the state's
// merge of the selected conversation.
WhatsAppPatientPanelArgs inboxContactPanelArgs(
    const QJsonObject& conversation, bool canWrite, InboxState& state, std::function<void()> close);

} // namespace oravela
