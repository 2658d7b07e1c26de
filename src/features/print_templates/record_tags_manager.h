#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// The record tags in the manage dialog, limited to one kind of record when given ("exame", "annotation",
// …); ends when it closes, so the caller reads its tag options again.
QCoro::Task<> showRecordTagsManager(QWidget* context, std::optional<QString> recordType = std::nullopt);
// The document types in the manage dialog; ends when it closes.
QCoro::Task<> showDocumentTypesManager(QWidget* context);

} // namespace oravela
