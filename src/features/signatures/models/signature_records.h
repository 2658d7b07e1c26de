#pragma once

#include "core/json/json_read.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// How a signature request's status is drawn.
enum class SignatureTone { signed_, pending, other };

// "pending" "Pendente", "signed" "Assinado", "refused" "Recusado", any other text as it came; a missing
// status reads as `missing` ("Pendente" in the clinic's list, "—" in a patient's).
QString signatureStatusLabel(const QJsonValue& status, const QString& missing);
// A missing status is pending in the clinic's list; the patient's panel passes `missingIsPending` false.
SignatureTone signatureTone(const QJsonValue& status, bool missingIsPending);
// Only a pending request (a missing status counts as pending) may be deleted.
bool signatureDeletable(const QJsonObject& request);

// A link the service gave, made absolute: a text that does not start with "http" gets the web dashboard's
// origin put in front; an empty one stays empty.
QString completeSignatureLink(const QString& link, const QString& webOrigin);

// Newest first by their parsed instant; undated or unreadable ones last.
JsonList signaturesNewestFirst(const JsonList& requests);
// "Ana Lima · Status: Pendente · 05/03/2025 14:30" (the patient and the date when there are).
QString signatureListSubtitle(const QJsonObject& request, const ClinicClock& clock);
// "Assinado · por Ana Lima · em 05/03/2025 14:30", or "Pendente · enviado em …".
QString patientSignatureHistoryLine(const QJsonObject& request, const ClinicClock& clock);

// A template or document with text to turn into a PDF.
bool signatureSourceHasBody(const QJsonObject& document);
// The templates a request may be made from: those with a body.
JsonList signatureTemplatesWithBody(const JsonList& templates);
// A patient document that can be signed: it has text, or a PDF whose upload completed.
bool signatureSourceHasPdf(const QJsonObject& document);
// The file the request shows: the signed one, else the one it was made with.
QJsonObject signaturePreviewFile(const QJsonObject& request);
// What "Abrir documento" opens: the signed file, else the request's stored file.
std::optional<QString> signatureStoredFileToOpen(const QJsonObject& request);

// "5 de mar. de 2025 14:30" in the computer's own zone; "—" without a date; another text as it came.
QString publicSignedAtText(const QJsonValue& value);

} // namespace oravela
