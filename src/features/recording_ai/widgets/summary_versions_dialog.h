#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

inline const QString summaryVersionsDialogKey = QStringLiteral("summaryVersions");

// "Versões do resumo": every completed summary with its caption; with `canUse`, "Usar esta versão" answers
// that version's text.
QCoro::Task<std::optional<QString>> showSummaryVersionsDialog(QWidget* context, JsonList versions, bool canUse);

} // namespace oravela
