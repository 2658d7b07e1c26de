/*
 * Turns a chargeback's JSON object into the Portuguese texts and the dispute flag to show for it,
 * one key per function and with no state kept.
 */
#include "features/payment_account/models/chargeback_rules.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"

namespace oravela {

QString chargebackDeadlineText(const QJsonObject& chargeback)
{
    const std::optional<QDate> day = serviceClinicDay(chargeback.value(u"deadline"));
    return day ? QStringLiteral("Prazo: ") + day->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

bool chargebackCanDispute(const QJsonObject& chargeback)
{
    // An absent key gives an undefined value, which differs from true, so a chargeback that lacks
    // the flag cannot be disputed.
    return chargeback.value(u"can_dispute") == QJsonValue(true);
}

QString chargebackPatientName(const QJsonObject& chargeback)
{
    const QString name = readText(chargeback, u"patient_name");
    return name.isEmpty() ? QStringLiteral("Paciente") : name;
}

QString chargebackReason(const QJsonObject& chargeback)
{
    const QString reason = readText(chargeback, u"reason_label");
    return reason.isEmpty() ? QStringLiteral("Contestação") : reason;
}

} // namespace oravela
