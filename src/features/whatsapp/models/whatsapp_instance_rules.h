#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The clinic's WhatsApp numbers ("instances") as the service sends them, read the same way by the settings
// tab, the chat page and the screens that reconnect a number.

// The number's `id` as text; empty without one.
QString whatsAppInstanceId(const QJsonObject& instance);
// Only "connected" counts; any other status, or none, is disconnected.
bool isWhatsAppInstanceConnected(const QJsonObject& instance);
// Paired by QR code through the Evolution gateway.
bool isEvolutionInstance(const QJsonObject& instance);

// The QR-paired number to reconnect: `preferredId` when that number is disconnected, else the first
// disconnected one in list order; an empty map when every QR-paired number is connected (or there is none).
QJsonObject instanceToConnect(const JsonList& instances, const std::optional<QString>& preferredId = std::nullopt);

// The units a number may serve: those whose `is_active` is not false, in their order.
JsonList activeUnits(const JsonList& units);

// `current` with each record whose id has a fresh one replaced by it. Numbers that left `current` since the
// fresh records were asked for stay out.
JsonList mergeInstanceStatuses(JsonList current, const QHash<QString, QJsonObject>& fresh);

// "meta" and "suri" connect through an official API and are validated, not paired.
bool isOfficialWhatsAppProvider(const QString& provider);
// "Evolution API", "Meta API Oficial", "Suri (oficial)"; another value as it is, none as an empty text.
QString whatsappProviderLabel(const QString& provider);
// The names of the units a number serves (empty names left out; nothing when `units` is not a list).
QStringList instanceUnitNames(const QJsonObject& instance);
// The number and the provider under a number's name: "(11) 93333-2222 · Evolution API".
QString instanceCardSubtitle(const QJsonObject& instance);

// What the main connection button of a number does.
enum class WhatsAppConnectAction { connectQr, disconnect, repair };
WhatsAppConnectAction primaryConnectAction(const QJsonObject& instance);
// True only when the service said the last messages failed because the session dropped.
bool isDeliveryFailing(const QJsonObject& instance);

// The hint above the numbers while one of them is not connected; empty when every number is.
QString pendingConnectionHint(const JsonList& instances, bool evolutionConfigured);

// `instances` with the record of `fresh`'s id replaced by it (the others as they are).
JsonList withInstanceReplaced(JsonList instances, const QJsonObject& fresh);

} // namespace oravela
