/*
 * Fills a menu chip with one action per variable, in list order.
 */
#include "core/widgets/buttons/contract_variable_button.h"

#include "core/widgets/fields/text_insertion.h"

#include <QMenu>
#include <QPlainTextEdit>

namespace oravela {

ContractVariableButton::ContractVariableButton(QPlainTextEdit* field, QList<TextVariable> variables, QWidget* parent)
    : MenuChip(QStringLiteral("data_object"), QStringLiteral("Inserir Variável"), parent)
{
    setObjectName(QStringLiteral("contractVariables"));
    setToolTip(QStringLiteral("Inserir variável"));
    trackCursorPlacement(field);
    // The token is copied into the lambda, which outlives `variables`; `field` as context ends the
    // connection when the field is destroyed.
    for (const TextVariable& variable : variables)
        menu()->addAction(variable.label, field, [field, token = variable.token] { insertAtCursor(field, token); });
}

} // namespace oravela
