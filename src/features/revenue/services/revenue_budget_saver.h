#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// The budget stored for a revenue and whether it became one: approved, or why not.
struct RevenueSaveResult
{
    bool approved = false;
    // The notice that tells why the stored budget is not a revenue yet.
    std::optional<QString> problem;
};

// Stores the revenue as the patient's budget and approves it at once. A failed creation throws (nothing was
// stored); a failed approval, an approval whose answer was lost, or a reply that names no budget to approve,
// is answered as a stored budget that may still wait for approval.
QCoro::Task<RevenueSaveResult> createApprovedRevenue(QString patientId, QJsonObject payload);

// Stores the wizard as a draft budget (never approved).
QCoro::Task<> createRevenueDraft(QString patientId, QJsonObject payload);

} // namespace oravela
