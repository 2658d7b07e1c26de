/*
 * Rebuilds the menu each time it is about to open and puts the picked variable's token into the
 * text field.
 */
#include "features/concierge/concierge_variable_button.h"

#include "core/widgets/fields/text_insertion.h"

#include <QMenu>
#include <QPlainTextEdit>

namespace oravela {

ConciergeVariableButton::ConciergeVariableButton(QPlainTextEdit* field, QList<ConciergeVariable> extra, QWidget* parent)
    : MenuChip(QStringLiteral("data_object"), QStringLiteral("Inserir variável"), parent)
{
    setObjectName(QStringLiteral("conciergeVariables"));
    setToolTip(QStringLiteral("Inserir variável"));
    trackCursorPlacement(field);
    // The lambda keeps its own copy of `extra`. Clearing first stops entries from piling up over
    // repeated openings.
    connect(menu(), &QMenu::aboutToShow, this, [this, field, extra] {
        menu()->clear();
        for (const ConciergeVariable& variable : conciergeMenuVariables(extra))
            menu()->addAction(variable.label, field, [field, token = variable.token] { insertAtCursor(field, token); });
    });
}

} // namespace oravela
