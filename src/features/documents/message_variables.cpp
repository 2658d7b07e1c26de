/*
 * Fills the placeholders of a plain message by handing it to the shared placeholder_fill code.
 */
#include "features/documents/message_variables.h"

#include "features/documents/models/placeholder_fill.h"

namespace oravela {

QString fillMessageVariables(const QString& text, const VariableValues& values)
{
    return placeholder_fill::applyToText(text, values);
}

} // namespace oravela
