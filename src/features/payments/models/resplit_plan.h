#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// One new instalment of a re-split series.
struct ResplitRow
{
    qint64 cents = 0;
    QDate dueDate;

    friend bool operator==(const ResplitRow&, const ResplitRow&) = default;
};

// The most instalments a new plan may have: beyond it each keystroke would build thousands of rows.
inline constexpr int maxResplitInstallments = 120;

// The series' instalments still open ("pending" or "partial"), in order; only the pending ones are re-split.
JsonList openSeriesEntries(const QJsonObject& series);
qint64 resplittableCents(const JsonList& openEntries);
// The pending instalments as they stand (their own amounts and due days; today when a day does not read).
QList<ResplitRow> currentResplitRows(const JsonList& openEntries, QDate today);
// `total` in `count` even parts (the last takes the rest), due monthly from `start` on the same day of the
// month or the month's last day; none for a count below 1 or nothing to split.
QList<ResplitRow> evenResplit(qint64 total, int count, QDate start);
// The notice that stops the new plan, with its kind: true for a warning, false for information.
std::optional<std::pair<QString, bool>> resplitProblem(
    const QList<ResplitRow>& rows, qint64 total, const std::optional<QString>& firstPendingId);
QJsonArray resplitBody(const QList<ResplitRow>& rows);

} // namespace oravela
