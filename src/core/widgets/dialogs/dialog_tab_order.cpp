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

// The shown action rows of the dialog itself (a dialog opened from it holds its own) and their buttons.
QList<QWidget*> actionButtonsOf(QWidget* dialog, QList<QWidget*>& rows)
{
    QList<QWidget*> buttons;
    for (DialogActions* actions : dialog->findChildren<DialogActions*>()) {
        if (actions->window() != dialog || !actions->isVisible())
            continue;
        rows.append(actions);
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

// The child of `ancestor` that holds `widget`.
QWidget* branchUnder(const QWidget* ancestor, QWidget* widget)
{
    while (widget->parentWidget() != ancestor)
        widget = widget->parentWidget();
    return widget;
}

// A shown stop of the dialog's body whose part of the dialog lies wholly above an action row. The parts are
// compared where they branch apart, so a stop scrolled out of a list's view still counts by its list.
bool standsAbove(QWidget* stop, const QList<QWidget*>& rows)
{
    if (!stop->isVisible() || inTitle(stop))
        return false;
    for (QWidget* row : rows) {
        if (row->isAncestorOf(stop))
            return false;
        const QWidget* common = row->parentWidget();
        while (common && !common->isAncestorOf(stop))
            common = common->parentWidget();
        if (!common)
            continue;
        const QWidget* stopPart = branchUnder(common, stop);
        const QWidget* rowPart = branchUnder(common, row);
        if (stopPart->geometry().bottom() < rowPart->geometry().top())
            return true;
    }
    return false;
}

} // namespace

void keepActionsLastInTabOrder(QWidget* dialog)
{
    QList<QWidget*> rows;
    const QList<QWidget*> buttons = actionButtonsOf(dialog, rows);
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
        } else if (firstButton >= 0 && standsAbove(stops[i], rows)) {
            lastAbove = i;
        }
    }
    if (firstButton < 0 || lastAbove < 0)
        return;
    // Only the buttons move (plain buttons, no parts of their own): a whole chain set again would cut
    // fields that hand their focus to an inner editor out of the order.
    QList<QWidget*> order { stops[lastAbove] };
    for (QWidget* button : buttons) {
        if (stops.contains(button))
            order.append(button);
    }
    chainTabOrder(order);
}

} // namespace oravela
