#pragma once

#include "features/time_clock/models/time_clock_report.h"

#include <QJsonObject>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

class TimeClockReportCardHeader;

// One member of the time-clock report: a header (avatar, name, the period's summary, badges, progress)
// that opens onto the member's days. It only shows; every action goes out as a signal to the page.
class TimeClockReportCard : public QWidget
{
    Q_OBJECT

public:
    TimeClockReportCard(const QJsonObject& user, const TimeClockReportTotals& totals, QWidget* parent = nullptr);

    qint64 userId() const { return m_userId; }
    QString memberName() const;
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    TimeClockReportCardHeader* headerButton() const { return m_header; }

protected:
    void paintEvent(QPaintEvent* event) override;

Q_SIGNALS:
    void entryOpened(const QJsonObject& entry);
    void addEntryRequested(const QString& date);
    void excuseRequested(const QString& date);
    void restoreRequested(const QString& date);

private:
    QWidget* buildDays();

    // Kept for the days, which are made when the card first opens.
    QJsonObject m_user;
    qint64 m_userId;
    TimeClockReportCardHeader* m_header;
    QVBoxLayout* m_column;
    QWidget* m_days = nullptr;
    bool m_expanded = false;
};

} // namespace oravela
