#pragma once

#include "domain/appointments/availability.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QMap>

#include <optional>

namespace oravela {

// How one occurrence's slot was found: no answer yet, free, taken, warned about, or the check failed.
enum class OccurrenceCheck { checking, free, busy, attention, failed };

// The row's reading of the occurrence's verdict (none yet: still checking); the same verdict the
// banner shows for the first slot.
OccurrenceCheck occurrenceCheckOf(const std::optional<AvailabilityVerdict>& verdict);
QString occurrenceCheckText(OccurrenceCheck check);

// The appointments a repetition will create, one row each: the check of its slot, its day, start, length
// and end, then the two actions of the row (move it, delete it). Deleting is offered while more than one
// remains.
class OccurrenceRowsModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { statusColumn, dateColumn, startColumn, lengthColumn, endColumn, moveColumn, removeColumn };
    // The row's OccurrenceCheck, as an int.
    static constexpr int checkRole = Qt::UserRole + 1;

    explicit OccurrenceRowsModel(QObject* parent = nullptr);

    // Occurrences without a verdict are still being checked.
    void setOccurrences(
        const QList<QDateTime>& starts, int durationMinutes, const QMap<int, AvailabilityVerdict>& verdicts);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row
    {
        QDateTime start;
        OccurrenceCheck check = OccurrenceCheck::checking;
    };

    QString cellText(const Row& row, int column) const;
    QString cellTip(const Row& row, int column) const;

    QList<Row> m_rows;
    int m_durationMinutes = 0;
};

} // namespace oravela
