#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

// One professional's working intervals, day by day from Monday to Sunday: each day lists its intervals as
// chips (a split day has several) and adds one more through two time pickers. Every change is sent at once
// and the list read again; while one runs, no other can start.
class ProfessionalScheduleDays : public QWidget
{
    Q_OBJECT

public:
    explicit ProfessionalScheduleDays(QString userId, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isBusy() const { return m_busy; }
    // The chip labels of a day (0 = Sunday … 6 = Saturday), as listed.
    QStringList labelsOf(int day) const;

private:
    QCoro::Task<> load();
    QCoro::Task<> add(int day);
    QCoro::Task<> remove(QString id);
    // One change at a time, the days read again after it.
    QCoro::Task<> runChange(QCoro::Task<> write, QString failureContext);
    QWidget* dayBlock(int day);
    void redraw();

    QString m_userId;
    JsonList m_intervals;
    bool m_loading = true;
    bool m_busy = false;
    QString m_error;
    QStackedWidget* m_pages;
    QLabel* m_message;
    QWidget* m_days;
    QVBoxLayout* m_daysColumn;
};

} // namespace oravela
