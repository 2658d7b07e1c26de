#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// "Fechamento de caixa": what the clinic received (or sold) on a day, the last seven days, the month or a
// chosen range, with its export to PDF, Excel or CSV. Ends when the dialog is closed.
QCoro::Task<> showCashClosingReportDialog(QWidget* context);

} // namespace oravela
