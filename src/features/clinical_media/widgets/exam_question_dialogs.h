#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// ModalAnswers keys of the exam questions.
inline const QString examPartialConfirmKey = QStringLiteral("exam_partial_confirm");
inline const QString examReplacePartialKey = QStringLiteral("exam_replace_partial");
inline const QString examPartialInfoKey = QStringLiteral("exam_partial_info");

// "table" or "chart"; nothing when dismissed. Answered under the choice dialog's key.
QCoro::Task<std::optional<QString>> showExamCompareFormatDialog(QWidget* context);
// true: join as a partial result; false: do not join; nothing: closed (the result stays joined).
QCoro::Task<std::optional<bool>> showExamPartialConfirmDialog(QWidget* context, QStringList missing);
// true: replace the earlier results; false: keep them; nothing: closed.
QCoro::Task<std::optional<bool>> showExamReplacePartialDialog(QWidget* context, qsizetype others);
// true: dismiss the warning (offered only when `canDismiss`); false or nothing: closed.
QCoro::Task<std::optional<bool>> showExamPartialInfoDialog(QWidget* context, QStringList missing, bool canDismiss);

} // namespace oravela
