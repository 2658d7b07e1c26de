#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// What a form received, from its card's menu: the answers in a dialog (each one may be put on a patient's
// record), the service's CSV of them all on the clipboard, and a CSV from Google Forms brought in.
// Each checks that `context` is still shown before it tells anything.

// Loads the answers and shows them; again after an import that brought some in.
QCoro::Task<> showFormResponses(QWidget* context, QString formId, QString formName);
QCoro::Task<> exportFormResponses(QWidget* context, QString formId, QString formName);
// True when at least one answer came in.
QCoro::Task<bool> importFormResponsesCsv(QWidget* context, QString formId);

} // namespace oravela
