#pragma once

#include "features/stock/models/stock_ai_import.h"

#include <QDate>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>

namespace oravela {

struct StockAiImportApprovalOutcome
{
    // The names of the lines the service refused; empty when every owed line went in.
    QStringList failures;
    // The lines whose answer was lost (they may be in the stock), and the last such failure.
    QStringList unconfirmed;
    std::exception_ptr lostAnswer;
    // Every line was posted and the purchase handled: the dialog closes with `posted`.
    bool finished = false;
    int posted = 0;
    // What went wrong after the lines were in (the purchase, a file): said, though the dialog closes.
    QStringList laterFailures;
};

// Sends what the approval owes, one request after another: the supplier when unknown, then each ready line
// not yet posted (a lot's cost or a stock entry), marking it posted as it goes; with no line failing, the
// supplier purchase and the invoice files once. A second run after a partial failure sends only the lines
// still owed, a line whose answer was lost under the key it had. The import is shared so that closing the
// dialog mid-run leaves nothing dangling.
QCoro::Task<StockAiImportApprovalOutcome> runStockAiImportApproval(std::shared_ptr<StockAiImport> import, QDate today);

} // namespace oravela
