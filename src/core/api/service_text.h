#pragma once

#include <QString>

namespace oravela {

// Whether a text the service sent may reach the user as it is: not a framework's English boilerplate
// ("Unauthenticated.", "Too Many Attempts.", "No query results for model …"), not technical (database
// errors, stack traces, class names, markup) and not too long to be a sentence. What fails this is replaced
// by the program's own Portuguese text for the status.
bool isPresentableServiceText(const QString& text);

} // namespace oravela
