#pragma once

#include "domain/appointments/availability.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QWidget>

class QLabel;
class QModelIndex;
class QTableView;

namespace oravela {

class OccurrenceRowsModel;

// The table of the appointments a repetition will create ("recurrenceTable", a view over
// OccurrenceRowsModel), with the check of each one and its own actions: open the day's agenda, move it,
// delete it (the count stays).
class RecurrencePreview : public QWidget
{
    Q_OBJECT

public:
    explicit RecurrencePreview(QWidget* parent = nullptr);

    // Occurrences without a verdict are still being checked.
    void showOccurrences(
        const QList<QDateTime>& starts, int durationMinutes, const QMap<int, AvailabilityVerdict>& verdicts);

signals:
    void statusClicked(int index);
    void editClicked(int index);
    void removeClicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runCell(const QModelIndex& index);
    void fitTable();

    QLabel* m_heading;
    OccurrenceRowsModel* m_rows;
    QTableView* m_table;
    // The second press of a double click came: the click its release reports is not a second press.
    bool m_releaseEndsDoubleClick = false;
};

} // namespace oravela
