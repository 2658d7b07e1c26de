#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace oravela {

// The days one analytics section covers, first and last both included, with the short text of its button.
// A value: a change of period is always a new one. "Today" comes from the caller (the clinic's clock).
class AnalyticsPeriod
{
public:
    AnalyticsPeriod() = default;

    // The last `n` days, today included ("7 dias").
    static AnalyticsPeriod days(int n, QDate today);
    // The calendar month that holds `day`.
    static AnalyticsPeriod month(QDate day);
    static AnalyticsPeriod currentMonth(QDate today) { return month(today); }
    static AnalyticsPeriod year(int year);
    static AnalyticsPeriod custom(QDate first, QDate last);

    QDate first() const { return m_first; }
    QDate last() const { return m_last; }
    QString shortLabel() const { return m_shortLabel; }
    // Both days as dd/MM/yyyy joined by " a ", a single day too.
    QString longLabel() const;
    // What the service is asked for: the two days as yyyy-MM-dd joined by "|"; periods of other labels
    // over the same days share it.
    QString daysKey() const;

    // "Março de 2025".
    static QString monthLabel(QDate day);

    bool operator==(const AnalyticsPeriod& other) const = default;

private:
    AnalyticsPeriod(QDate first, QDate last, QString shortLabel);

    QDate m_first;
    QDate m_last;
    QString m_shortLabel;
};

// The period dialog's choices.
enum class AnalyticsPeriodMode { days7, days30, month, year, custom };

// The months the dialog offers: today's and the 23 before it, each as its first day.
QList<QDate> analyticsPeriodMonths(QDate today);
// Today's year and the five before it.
QList<int> analyticsPeriodYears(QDate today);

} // namespace oravela
