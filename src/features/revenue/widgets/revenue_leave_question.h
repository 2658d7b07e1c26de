#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// ModalAnswers key of the question; the answer is "stay", "discard" or "draft".
inline const QString revenueLeaveQuestionKey = QStringLiteral("revenue_leave");

// "Sair sem salvar?" over a revenue wizard with something typed: stay, leave without saving, or keep it as a
// draft. None when dismissed (Escape, the close button).
QCoro::Task<std::optional<QString>> askRevenueLeave(QWidget* context);

} // namespace oravela
