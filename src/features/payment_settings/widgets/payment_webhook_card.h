#pragma once

#include <QJsonObject>

class QWidget;

namespace oravela {

// "Webhooks de confirmação": for each connected account linked by its API key, the address its provider must
// call and the token to send, to copy into the provider's panel. None when no account needs one.
QWidget* buildPaymentWebhookCard(const QJsonObject& config, QWidget* parent);

} // namespace oravela
