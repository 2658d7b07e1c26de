#pragma once

#include "core/json/json_read.h"
#include "core/json/json_records.h"
#include "core/theme/badge_tone.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// Where an invoice stands in its life at the fiscal provider, in the service's order.
enum class NfseStatus { draft, issued, pending, cancelled, error, pendingCancel, unknown };

// Exact, case-sensitive: "PENDING" or "canceled" are unknown, and so is no text.
NfseStatus nfseStatusFromApi(const std::optional<QString>& text);
// The service's text of a status ("unknown" for unknown), as the list filter sends it.
QString nfseStatusApiText(NfseStatus status);
QString nfseStatusLabel(NfseStatus status);
BadgeTone nfseStatusTone(NfseStatus status);
// The statuses the list filter offers, in its order (unknown is not among them).
QList<NfseStatus> nfseFilterStatuses();

// A named person on an invoice (the patient, the author).
struct FiscalPartyRef
{
    QString name;

    // A map with a non-empty `full_name`, else `name`, else `label` (the first that is present and not null
    // decides, empty or not); none for anything else.
    static std::optional<FiscalPartyRef> maybeFrom(const QJsonValue& value);
};

// One service invoice as the service lists it. Read-only: every change goes through an action endpoint and
// a reload. Built by fromJson, which throws FiscalRecordError for a value of the wrong kind.
struct NfseInvoice
{
    QString id;
    NfseStatus status = NfseStatus::unknown;
    std::optional<QString> patientId;
    std::optional<QString> nfseNumber;
    std::optional<QString> verificationCode;
    std::optional<QString> serviceDescription;
    std::optional<qint64> amountCents;
    // Percent.
    std::optional<double> issRate;
    std::optional<qint64> netAmountCents;
    std::optional<QString> errorMessage;
    std::optional<QString> xmlUrl;
    std::optional<QString> pdfUrl;
    std::optional<QString> pdfDownloadUrl;
    std::optional<QString> xmlDownloadUrl;
    std::optional<QString> patientEmail;
    std::optional<QString> patientWhatsapp;
    std::optional<QDateTime> issuedAt;
    std::optional<QDateTime> createdAt;
    std::optional<FiscalPartyRef> patient;
    std::optional<FiscalPartyRef> author;

    static NfseInvoice fromJson(const QJsonObject& record);
    // The same read in place (see JsonRecords).
    static NfseInvoice fromJson(const JsonView& record);
    // The objects of a list, in order; other items are skipped, and anything but a list gives none. A long
    // list is read on several threads.
    static QList<NfseInvoice> listFrom(const QJsonValue& value);
    // The same from records already read apart.
    static QList<NfseInvoice> listFromRecords(const JsonList& records);
    static QList<NfseInvoice> listFromRecordsInSight(const JsonRecords& records);

    // Only the viewing addresses tell whether a document exists.
    bool hasXml() const { return xmlUrl && !xmlUrl->isEmpty(); }
    bool hasPdf() const { return pdfUrl && !pdfUrl->isEmpty(); }
    bool hasError() const { return errorMessage && !errorMessage->isEmpty(); }
};

} // namespace oravela
