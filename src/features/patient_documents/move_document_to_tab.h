#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// Puts a document under another tab of the record by changing its document type. True when it moved (or
// may have: a lost answer), so the caller reloads; load and save failures are told here.
QCoro::Task<bool> moveDocumentToTab(QWidget* context, QString documentId);

} // namespace oravela
