#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// The clinic's bank accounts ("Contas" of the financial settings) over a form whose account select manages
// them: a page opened under a dialog could not be reached. Ends when the user closes it, so the form can read
// the accounts again.
QCoro::Task<> showBankAccountsManager(QWidget* context);

} // namespace oravela
