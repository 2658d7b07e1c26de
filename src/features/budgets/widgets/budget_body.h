#pragma once

#include <QJsonObject>

#include <functional>

class QWidget;

namespace oravela {

// What the body of a budget opens: the payment schedule and one item's sessions.
struct BudgetBodyActions
{
    std::function<void()> showSchedule;
    std::function<void(const QJsonObject& item)> showSessions;
};

// The inside of a budget card, also shown by its read-only view; `narrow` stacks the three blocks and turns
// the items table into a list.
QWidget* buildBudgetBody(const QJsonObject& budget, const BudgetBodyActions& actions, bool narrow);

} // namespace oravela
