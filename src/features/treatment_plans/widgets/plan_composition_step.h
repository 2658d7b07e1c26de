#pragma once

#include "features/treatment_plans/widgets/plan_line_card.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace oravela {

class PlanEditor;
class PlanProcedureCompositions;

// What the composition step may open besides its own cards.
struct PlanCompositionStepOptions
{
    // Pages pushed over the editor ("/estoque") are not reachable from the editor shown as a dialog.
    bool pagesReachable = true;
};

// The second step: the plan's lines (services, categories, stock products), with the total of sessions and
// of the gross value; lines come by "Adicionar item" or from stock.
class PlanCompositionStep : public QWidget
{
    Q_OBJECT

public:
    PlanCompositionStep(PlanEditor& editor, PlanProcedureCompositions& compositions, PlanCompositionStepOptions options,
        QWidget* parent = nullptr);

    QList<PlanLineCard*> cards() const;
    void addStockItems();
    void editItemComposition(int localId);

Q_SIGNALS:
    // A line was appended: the editor scrolls to it.
    void lineAppended();

private:
    void rebuildCards(bool force);
    void refreshTotals();
    PlanLineCardHooks cardHooks();
    void manageProcedures();
    void manageCategories();
    void manageStock();

    PlanEditor& m_editor;
    PlanProcedureCompositions& m_compositions;
    PlanCompositionStepOptions m_options;
    QVBoxLayout* m_cardsColumn = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_filled = nullptr;
    QLabel* m_total = nullptr;
    QList<QPointer<PlanLineCard>> m_cards;
    QList<int> m_shownIds;
};

} // namespace oravela
