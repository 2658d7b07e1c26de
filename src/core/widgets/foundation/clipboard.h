#pragma once

#include <QString>

class QWidget;

namespace oravela {

// Copies text, telling the user how to copy by hand when the system clipboard refuses; the caller says
// what was copied (its own success text).
bool copyToClipboard(const QString& text, QWidget* context);

} // namespace oravela
