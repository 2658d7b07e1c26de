#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// A document or prescription leaves the record freely while it is a draft or younger than 24 hours. Its
// age must be known: without a creation time that reads as an instant, only a request takes it out.
bool canStillDelete(const QJsonValue& createdAt, const std::optional<QString>& status, const QDateTime& now);

// Each asks the reason, sends the request and tells the outcome; true when the service took it, so the
// caller reloads. A cancelled or blank reason sends nothing and answers false. Given a `failurePrefix`, a
// refusal is an error notice "<prefix>: <reason>" instead of the plain reason.
QCoro::Task<bool> requestDocumentDeletion(QWidget* context, QString documentId);
QCoro::Task<bool> requestPrescriptionDeletion(
    QWidget* context, QString patientId, QString prescriptionId, std::optional<QString> failurePrefix = std::nullopt);
// Approves or denies a pending request; true when the decision was taken.
QCoro::Task<bool> decideDocumentDeletion(QWidget* context, QString requestId, bool approve);
QCoro::Task<bool> decidePrescriptionDeletion(
    QWidget* context, QString requestId, bool approve, std::optional<QString> failurePrefix = std::nullopt);

} // namespace oravela
