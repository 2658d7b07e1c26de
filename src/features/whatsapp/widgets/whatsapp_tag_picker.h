#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <variant>

class QWidget;

namespace oravela {

// ModalAnswers key of the tag picker: a QVariantMap (a tag) or a QString (a name to create).
inline const QString whatsAppTagPickerKey = QStringLiteral("whatsapp-tag-picker");

// The chosen tag, or the name of one to create.
using WhatsAppTagChoice = std::variant<QJsonObject, QString>;

// "Pôr etiqueta": searches the available tags and offers to create the typed name; none when cancelled.
QCoro::Task<std::optional<WhatsAppTagChoice>> pickWhatsAppTag(QWidget* context, JsonList available);

} // namespace oravela
