#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela::post_visit {

enum class PostVisitView { loading, error, intro, ready };

// The AI run of the post-visit (`output`), none before the first preparation.
std::optional<QJsonObject> outputOf(const std::optional<QJsonObject>& record);
bool isPending(const std::optional<QJsonObject>& record);
bool hasFailed(const std::optional<QJsonObject>& record);
PostVisitView viewOf(const std::optional<QJsonObject>& record, bool loadFailed);
bool canPrepare(const QJsonObject& record);

JsonList prescriptions(const QJsonObject& record);
JsonList unsignedPrescriptions(const QJsonObject& record);
bool isSigned(const QJsonObject& prescription);
// A saved edit offers to sign an unsigned prescription that has an id.
bool offerSignAfterPrescriptionSave(const QJsonObject& prescription);
QString signAllLabel(int unsignedCount);
// "Receita" for one, "N receitas" for more.
QString prescriptionsTitle(int count);
QString medicationLine(const QJsonObject& medication);

// "Limpeza · 3x · R$ 150,00 cada"; the price only when it is a number of cents.
QString planItemLine(const QJsonObject& item);
std::optional<qint64> centsOf(const QJsonValue& value);

struct ContractBadge
{
    QString text;
    BadgeTone tone;
};
QString contractStatus(const QJsonObject& contract);
ContractBadge contractBadge(const QJsonObject& contract);

// The patient's phone for sending: WhatsApp, else the phone (a blank WhatsApp counts as missing).
QString sendingPhone(const QJsonObject& patient);

// The ready hint's line for one post-visit: its day on the clinic's calendar and what waits in it.
QString describe(const QJsonObject& summary);

} // namespace oravela::post_visit
