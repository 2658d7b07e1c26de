#pragma once

#include "domain/appointments/availability.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;

namespace oravela {

// How one occurrence's slot was found: no answer yet, free, taken, warned about, or the check failed.
enum class OccurrenceCheck { checking, free, busy, attention, failed };

// The row's reading of the occurrence's verdict (none yet: still checking); the same verdict the
// banner shows for the first slot.
OccurrenceCheck occurrenceCheckOf(const std::optional<AvailabilityVerdict>& verdict);

// The table of the appointments a repetition will create, with the check of each one and its own
// actions: open the day's agenda, move it, delete it (the count stays).
class RecurrencePreview : public QWidget
{
    Q_OBJECT

public:
    explicit RecurrencePreview(QWidget* parent = nullptr);

    // Occurrences without a verdict are still being checked.
    void showOccurrences(
        const QList<QDateTime>& starts, int durationMinutes, const QMap<int, AvailabilityVerdict>& verdicts);
    QString heading() const;
    // The status text of each row, in order.
    QStringList statusTexts() const;
    // The texts of row `index`: status, date, start, length, end.
    QStringList rowTexts(int index) const;
    QPushButton* statusButton(int index) const;
    QPushButton* editButton(int index) const;
    QPushButton* removeButton(int index) const;

signals:
    void statusClicked(int index);
    void editClicked(int index);
    void removeClicked(int index);

private:
    struct Row
    {
        QPushButton* status = nullptr;
        QStringList texts {};
        QPushButton* edit = nullptr;
        QPushButton* remove = nullptr;
    };

    void clearRows();
    void addRow(int index, const QDateTime& start, int durationMinutes, OccurrenceCheck check, bool removable);

    QLabel* m_heading;
    QGridLayout* m_grid;
    QList<Row> m_rows;
};

QString occurrenceCheckText(OccurrenceCheck check);

} // namespace oravela
