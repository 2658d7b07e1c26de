#pragma once

#include <QString>

class QWidget;

namespace oravela {

// Copies text to the system clipboard; on failure shows "Não foi possível copiar. Selecione o texto e
// copie à mão." over `context` and answers false. Any success message is the caller's.
bool copyToClipboard(const QString& text, QWidget* context);

} // namespace oravela
