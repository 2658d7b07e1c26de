#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// ModalAnswers key of the barcode prompt; the answer is the code as text.
inline const QString stockBarcodePromptKey = QStringLiteral("stock_barcode");

// Reads one product barcode: a hand scanner types the code and Enter into the focused field, or the user
// types it and confirms. Answers the code without the blanks around it; none when the prompt was closed.
// An empty code keeps the prompt open; the camera scan answers nothing on the desktop, which keeps it open too.
QCoro::Task<std::optional<QString>> promptStockBarcode(QWidget* context);

} // namespace oravela
