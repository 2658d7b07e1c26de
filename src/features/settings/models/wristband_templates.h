#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The wristband and label templates among the print templates, by name (letter case aside; a template
// without a name first).
JsonList wristbandTemplatesOf(const JsonList& printTemplates);
bool wristbandIsDefault(const QJsonObject& printTemplate);
// The name as shown: "—" for a template without one.
QString wristbandShownName(const QJsonObject& printTemplate);
// A new band 280 mm long and 25 mm high; the first wristband template of the clinic is its default.
QJsonObject newWristbandTemplateBody(const QString& name, bool first);
std::optional<QString> wristbandNameRequiredError(const QString& text);

} // namespace oravela
