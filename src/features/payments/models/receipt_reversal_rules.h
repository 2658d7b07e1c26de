#pragma once

#include <QJsonObject>

#include <optional>

namespace oravela {

// A receivable on which money was recorded: something paid, or settled (in review included).
bool hasRecordedReceipt(const QJsonObject& entry);
// Whether `user` (the session's map) may undo the receipt of `entry`: only by the permission list, never by
// role alone.
bool canReverseReceipt(const std::optional<QJsonObject>& user, const QJsonObject& entry);
// The body that puts the entry back to open with the reason kept.
QJsonObject receiptReversalBody(const QString& reason);

} // namespace oravela
