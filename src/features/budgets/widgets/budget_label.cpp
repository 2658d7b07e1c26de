/*
 * Builds a word-wrapping label without a parent, which the caller must place; an empty role sets
 * no property.
 */
#include "features/budgets/widgets/budget_label.h"

#include <QLabel>

namespace oravela {

QLabel* budgetLabel(const QString& text, const QString& role)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

} // namespace oravela
