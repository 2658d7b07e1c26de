#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace oravela {

// The execution guide's signature settings, kept in the config of the concierge flow "termos".
struct ExecutionGuideSettings
{
    bool enabled = false;
    QString message;
    // The flow's whole config as loaded: its other keys go back unchanged.
    QJsonObject config;
};

// Which channels a generated document may go out by, and the WhatsApp message with it.
struct DocumentDeliverySettings
{
    bool whatsapp = true;
    bool email = true;
    QString message;
};

namespace record_settings {

QString defaultExecutionMessage();
QString defaultDocumentMessage();
// The "termos" flow among the concierge flows (by "flow", then by "key").
ExecutionGuideSettings executionGuideFrom(const JsonList& flows);
// The config sent back: the loaded one with the two keys of the guide.
QJsonObject executionGuideConfig(const ExecutionGuideSettings& settings);
// The message that goes with a document sent to a patient: the "documentos" flow's own, else the default.
QString documentSendMessageFromOutreach(const QJsonObject& flows);
DocumentDeliverySettings documentDeliveryFrom(const QJsonObject& flows);
QJsonObject documentDeliveryFlow(const DocumentDeliverySettings& settings);
// The variables of a message field: label and token.
QList<std::pair<QString, QString>> executionMessageVariables();
QList<std::pair<QString, QString>> documentMessageVariables();

} // namespace record_settings

} // namespace oravela
