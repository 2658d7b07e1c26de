#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// What the number form holds, as typed (texts untrimmed).
struct WhatsAppInstanceFormState
{
    QString name;
    QString phone;
    QString provider = QStringLiteral("evolution");
    bool evolutionConsent = false;
    bool hasSavedMetaToken = false;
    bool hasSavedSuriToken = false;
    // In the order they were chosen: a record's own first, then each one ticked.
    QStringList unitIds;
    QString metaPhoneNumberId;
    QString metaWabaId;
    QString metaToken;
    QString metaTemplate;
    QString metaTemplateLang = QStringLiteral("pt_BR");
    QString suriApiUrl;
    QString suriToken;
    QString suriChatbotId;
    QString suriChannelId;
    QString suriTemplateId;

    // The form opened on `record` (nothing: a new number), offering `offeredUnits`. Tokens are never
    // filled: the service only says whether one is stored. A new number with a single unit offered has it
    // ticked.
    static WhatsAppInstanceFormState opening(const std::optional<QJsonObject>& record, const JsonList& offeredUnits);
};

// The first rule the form breaks, as the text the user reads; nothing when it may be sent. The number,
// the WABA id, the templates and their language are never required.
std::optional<QString> whatsappInstanceFormError(const WhatsAppInstanceFormState& form);

// What the service receives: the common keys and the chosen provider's settings, trimmed. An empty token
// field leaves its key out, so the service keeps the token it stores.
QJsonObject whatsappInstancePayload(const WhatsAppInstanceFormState& form);

} // namespace oravela
