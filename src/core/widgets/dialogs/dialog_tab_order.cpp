#include "core/widgets/dialogs/dialog_tab_order.h"

#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/foundation/tab_chain.h"

#include <QList>
#include <QPushButton>
#include <QWidget>

namespace oravela {

namespace {

bool isTabStop(const QWidget* widget) { return (widget->focusPolicy() & Qt::TabFocus) && !widget->isWindow(); }

// The dialog's stops in their Tab order, from its first one.
QList<QWidget*> tabStopsOf(QWidget* dialog)
{
    QList<QWidget*> stops;
    for (QWidget* next = dialog->nextInFocusChain(); next != dialog; next = next->nextInFocusChain()) {
        if (next->window() == dialog && isTabStop(next))
            stops.append(next);
    }
    return stops;
}

// The shown action buttons of the dialog's own action rows (a dialog opened from it holds its own).
QList<QWidget*> actionButtonsOf(QWidget* dialog, int& actionsTop)
{
    QList<QWidget*> buttons;
    actionsTop = -1;
    for (DialogActions* actions : dialog->findChildren<DialogActions*>()) {
        if (actions->window() != dialog || !actions->isVisible())
            continue;
        const int top = actions->mapTo(dialog, QPoint()).y();
        actionsTop = actionsTop < 0 ? top : std::min(actionsTop, top);
        for (QPushButton* button : actions->actions())
            buttons.append(button);
    }
    return buttons;
}

bool inTitle(const QWidget* widget)
{
    for (const QWidget* up = widget; up && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<const AppDialogTitle*>(up))
            return true;
    }
    return false;
}

// A shown stop of the dialog's body standing wholly above the action row.
bool standsAbove(QWidget* dialog, QWidget* stop, int actionsTop)
{
    if (!stop->isVisible() || inTitle(stop))
        return false;
    return stop->mapTo(dialog, QPoint(0, stop->height())).y() <= actionsTop;
}

} // namespace

void keepActionsLastInTabOrder(QWidget* dialog)
{
    int actionsTop = -1;
    const QList<QWidget*> buttons = actionButtonsOf(dialog, actionsTop);
    if (buttons.isEmpty())
        return;
    const QList<QWidget*> stops = tabStopsOf(dialog);
    // The buttons go after the last stop above them that the order now reaches after the first button.
    qsizetype firstButton = -1;
    qsizetype lastAbove = -1;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (buttons.contains(stops[i])) {
            if (firstButton < 0)
                firstButton = i;
        } else if (firstButton >= 0 && standsAbove(dialog, stops[i], actionsTop)) {
            lastAbove = i;
        }
    }
    if (firstButton < 0 || lastAbove < 0)
        return;
    QList<QWidget*> order;
    for (qsizetype i = 0; i <= lastAbove; ++i) {
        if (!buttons.contains(stops[i]))
            order.append(stops[i]);
    }
    for (QWidget* button : buttons) {
        if (stops.contains(button))
            order.append(button);
    }
    order += stops.mid(lastAbove + 1);
    chainTabOrder(order);
}

} // namespace oravela
