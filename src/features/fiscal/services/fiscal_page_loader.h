#pragma once

#include "features/fiscal/models/fiscal_page_state.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// One load of the fiscal page: the status, the emitters (a refused list counts as none) and the invoices
// asked together, then the settings and integration of the selected emitter (or of the clinic without one; a
// refused integration counts as none). A refused emitter record is not replaced by the
// clinic's: the answer then says its settings did not load. Any other failure fails the load.
QCoro::Task<FiscalPageData> loadFiscalPage(FiscalPageQuery query);

// The text of a failed load: the request's own, else "Não foi possível carregar o módulo fiscal.".
QString fiscalLoadErrorText(std::exception_ptr error);

} // namespace oravela
