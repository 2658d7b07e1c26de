#pragma once

#include "features/budgets/widgets/budget_body.h"

#include <QJsonObject>

#include <functional>

class QWidget;

namespace oravela {

// What a card's action strip runs; each is handed the card's budget.
struct BudgetCardActions
{
    using Action = std::function<void(const QJsonObject& budget)>;
    Action approve;
    Action receive;
    Action view;
    Action edit;
    Action history;
    Action cancel;
    Action remove;
    Action sendForAcceptance;
    Action generatePlan;
    BudgetBodyActions body;
};

struct BudgetCardOptions
{
    bool busy = false;
    bool narrow = false;
    bool mayReceive = false;
    bool mayDelete = false;
};

// One budget: its name and author, the status badge, the actions its status allows, and its body.
QWidget* buildBudgetCard(const QJsonObject& budget, const BudgetCardOptions& options, const BudgetCardActions& actions);

} // namespace oravela
