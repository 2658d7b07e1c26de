#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// How a document or a prescription is sent to the patient.
struct DeliveryOptions
{
    std::optional<QString> message {};
    std::optional<QString> printTemplateId {};
    // Keep the e-mail on the patient; only meaningful when an e-mail is given.
    bool saveEmail = false;
    std::optional<QString> whatsappInstanceId {};
};

// The body of a send to the patient: channel ("whatsapp" or "email") and the delivery options.
QJsonObject deliveryBody(const QString& channel, const std::optional<QString>& email, const DeliveryOptions& options);

} // namespace oravela
