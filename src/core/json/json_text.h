#pragma once

#include <QJsonObject>
#include <QString>

namespace oravela {

// A record as people read it when they copy it: indented by two spaces a level (Qt writes four), without a
// trailing line break. The keys come sorted, as QJsonObject holds them.
QString jsonTextIndentedByTwo(const QJsonObject& record);

} // namespace oravela
