#pragma once

#include <QJsonObject>

class QWidget;

namespace oravela {

// Asks the documents panel that holds `origin` (a history view of the record: exams, prescriptions) to
// copy a document or a prescription into its composer. The request stops at the first panel around it;
// false when no panel holds `origin`.
bool requestDocumentRepeat(QWidget* origin, const QJsonObject& document);
bool requestPrescriptionRepeat(QWidget* origin, const QJsonObject& prescription);

} // namespace oravela
