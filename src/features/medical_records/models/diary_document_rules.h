#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The tab a generated document belongs to: "exames", "dieta", "laudo" or "outros", read from its type name
// and title (an exam wins over a report that names one).
QString classifyGeneratedDocument(const QJsonObject& document);
// "Prescrição" or "Receituário controlado", with up to three medication names after ": ".
QString diaryPrescriptionLabel(const QJsonObject& prescription);
// The day of a date or instant as "dd/MM/yyyy" on the clinic's clock; empty when unreadable.
QString diaryDateLabel(const QJsonValue& value);
// The second line of a prescription's or a document's row.
QString diaryPrescriptionSubtitle(const QJsonObject& prescription);
QString diaryDocumentSubtitle(const QJsonObject& document);

// What one sending of several items ends with.
struct DiarySendOutcome
{
    int sent = 0;
    // The last failure's text, when any item failed.
    std::optional<QString> lastFailure;
    // Some item's answer was lost: it may have reached the patient.
    bool unconfirmed = false;
};
// The notice that sums a sending up.
QString diarySendSummary(const DiarySendOutcome& outcome);

} // namespace oravela
