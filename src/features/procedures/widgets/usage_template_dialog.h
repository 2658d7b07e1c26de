#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// ModalAnswers key of the dialog; the answer is the chosen template's map.
inline const QString usageTemplateDialogKey = QStringLiteral("usage_template");

// "Usar modelo de uso": one entry per template (its name and its items' names); the chosen template, or none
// when closed with "Fechar".
QCoro::Task<std::optional<QJsonObject>> pickUsageTemplate(QWidget* context, JsonList templates);

} // namespace oravela
