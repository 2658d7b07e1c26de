#pragma once

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// What the new-request form holds, as typed, and the body it sends.
struct SorvenaRequestDraft
{
    bool referral = true;
    QJsonValue patientId;
    std::optional<QString> serviceKey;
    QStringList attachmentIds;
    QStringList recordIds;
    QString title;
    QString quantity;
    QString city;
    QString state;
    QString neighborhood;
    std::optional<QDate> desiredDate;
    QString notes;
    QString indication;
    QString prescription;
    qint64 payoutCents = 0;
    std::optional<QString> targetClinicId;
};

// The create body: a material request carries nothing of a patient, empty texts go as null, the desired date
// only when one was chosen. Consent is true: the form sends only once it was given.
QJsonObject sorvenaRequestBody(const SorvenaRequestDraft& draft);

// The payout the form sends: the service's fixed amount when it has one, else the typed amount (0 when
// nothing is read).
qint64 sorvenaDraftPayout(std::optional<qint64> tablePayout, const QString& typed);

} // namespace oravela
