/*
 * Declares the card widget that stands for one visit of a plan. The owner pushes state in through
 * show() and hears of the user's edits through three signals, while the accessors expose the
 * controls and the status text.
 */
#pragma once

#include <QFrame>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace oravela {

class AppTimeField;
struct SchedulePlanVisit;

// The card of one week: tick, place in the plan, status, sessions, date and time, issues.
class SchedulePlanWeekRow : public QFrame
{
    Q_OBJECT

public:
    explicit SchedulePlanWeekRow(QWidget* parent = nullptr);

    // Hides QWidget::show() by name, so a bare show() on this type does not compile.
    void show(const SchedulePlanVisit& visit, bool submitting);

    QCheckBox* tickBox() const { return m_tick; }
    QPushButton* dateButton() const { return m_date; }
    AppTimeField* timeField() const { return m_time; }
    QString statusText() const { return m_statusText; }
    QString detailText() const;

Q_SIGNALS:
    void tickChanged(bool selected);
    void dateRequested();
    void timeEdited(const QString& text);

private:
    QCheckBox* m_tick;
    QLabel* m_title;
    QHBoxLayout* m_badges;
    QLabel* m_sessions;
    QPushButton* m_date;
    AppTimeField* m_time;
    QLabel* m_problems;
    QString m_statusText;
};

} // namespace oravela
