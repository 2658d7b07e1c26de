#pragma once

#include "core/json/json_read.h"
#include "features/procedures/models/fee_payable_config.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// ModalAnswers key of the fee payable dialog; the answer is a bool (saved), the configuration then being
// what the dialog holds.
inline const QString feePayableDialogKey = QStringLiteral("procedure_fee_payable");

// "Lançar em contas a pagar": the name of the expense each execution creates for the professional fee and
// its expense category (a category and, when it has them, one of its subcategories). Sends nothing; answers
// the chosen configuration, or nothing when given up.
QCoro::Task<std::optional<FeePayableConfig>> showFeePayableDialog(QWidget* context, JsonList expenseCategories,
    QString defaultDescription, qint64 feeCents, FeePayableConfig current);

} // namespace oravela
