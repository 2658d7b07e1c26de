#pragma once

#include <QJsonObject>
#include <QWidget>

namespace oravela {

// The days of an open card of the time-clock report, one row each. It only shows; every action goes out as
// a signal.
class TimeClockReportDays : public QWidget
{
    Q_OBJECT

public:
    explicit TimeClockReportDays(const QJsonObject& user, QWidget* parent = nullptr);

Q_SIGNALS:
    void entryOpened(const QJsonObject& entry);
    void addEntryRequested(const QString& date);
    void excuseRequested(const QString& date);
    void restoreRequested(const QString& date);
};

} // namespace oravela
