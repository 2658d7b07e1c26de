#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace oravela {

class ShiftProgressBar;

// The "Hoje" card of the punch screen: worked time against the day's journey, its bar, and today's punches
// with their time, their place (when they have coordinates) and where they came from.
class TodayPunchesCard : public QWidget
{
    Q_OBJECT

public:
    using OpenLocation = std::function<void(const QJsonObject& entry)>;

    TodayPunchesCard(OpenLocation openLocation, QWidget* parent = nullptr);

    void setEntries(const JsonList& entries);
    void setMinutes(int worked, int expected);

    QString workedText() const;
    ShiftProgressBar* bar() const { return m_bar; }

private:
    QWidget* buildRow(const QJsonObject& entry, QWidget* parent);

    OpenLocation m_openLocation;
    QLabel* m_worked;
    ShiftProgressBar* m_bar;
    QVBoxLayout* m_rowsSlot;
    QWidget* m_rows = nullptr;
};

} // namespace oravela
