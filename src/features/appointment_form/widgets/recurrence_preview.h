#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace oravela {

// How one occurrence's slot was found: no answer yet, free, taken, or the check failed.
enum class OccurrenceCheck { checking, free, busy, failed };

// The table of the appointments a repetition will create, with the check of each one.
class RecurrencePreview : public QWidget
{
    Q_OBJECT

public:
    explicit RecurrencePreview(QWidget* parent = nullptr);

    void showOccurrences(const QList<QDateTime>& starts, int durationMinutes, const QMap<int, OccurrenceCheck>& checks);
    QString heading() const;
    // The status text of each row, in order.
    QStringList statusTexts() const;

private:
    void clearRows();

    QLabel* m_heading;
    QGridLayout* m_grid;
    QList<QLabel*> m_statuses;
};

QString occurrenceCheckText(OccurrenceCheck check);

} // namespace oravela
