#pragma once

#include "core/api/retried_write.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

class QWidget;

namespace oravela {

// What a form received, from its card's menu: the answers in a dialog (each one may be put on a patient's
// record), the service's CSV of them all on the clipboard, and a CSV from Google Forms brought in.
// Each checks that `context` is still shown before it tells anything.

// Loads the answers and shows them; again after an import that brought some in.
QCoro::Task<> showFormResponses(QWidget* context, QString formId, QString formName);
QCoro::Task<> exportFormResponses(QWidget* context, QString formId, QString formName);

// One file brought into one form: the same file again after a lost answer is the retry of that import.
struct FormResponsesImport
{
    QString formId;
    QByteArray bytes;
    QString fileName;
    bool operator==(const FormResponsesImport&) const = default;
};
using FormResponsesImports = RetriedWrite<FormResponsesImport>;

// True when at least one answer came in. `imports` keeps the keys of a file whose answer was lost, so the
// same file sent again is imported once.
QCoro::Task<bool> importFormResponsesCsv(
    QWidget* context, QString formId, std::shared_ptr<FormResponsesImports> imports);

} // namespace oravela
