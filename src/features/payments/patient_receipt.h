#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// A receipt can be printed for an entry of a patient once something was paid on it.
bool canPrintPatientReceipt(const QJsonObject& entry);
// The entry's receipt in the print preview (template remembered under "receipt"); ends when it is closed.
QCoro::Task<> showPatientReceiptPdf(QWidget* context, QJsonObject entry);
// Reloads the entry, so the payment just stored is on it, and shows its receipt when one can be printed.
// A failed reload is told on `context`; nothing opens once `context` is gone.
QCoro::Task<> printPatientReceiptAfterPayment(QWidget* context, QString entryId);

} // namespace oravela
