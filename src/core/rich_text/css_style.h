#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace oravela {

// The declarations of an inline style attribute as (lower-case property, value) pairs. A declaration
// whose value could fetch or run anything (url(), expression(), escapes, "javascript:") is left out.
QList<std::pair<QString, QString>> cssDeclarations(QStringView style);

// A delta colour from a CSS colour: "#rgb" and "#rrggbb" as written, rgb() as "#RRGGBB", a translucent
// rgba() or eight-digit CSS colour as "#AARRGGBB" (alpha first, as deltas write it), a plain colour name
// in lower case. None for anything else (keywords such as "inherit" or "transparent" included).
std::optional<QString> deltaColorFromCss(QStringView css);

// A delta size from a CSS font size: the keywords from the em sizes the HTML writer uses for them, a
// pixel size as its number; none for anything else.
std::optional<QString> deltaSizeFromCss(const QString& css);

// The CSS font size of a delta size (the opposite of deltaSizeFromCss); empty when it is not a size.
QString cssSizeFromDelta(const QJsonValue& size);

// The CSS form of a delta colour (the opposite of deltaColorFromCss); empty when it is not a colour.
QString cssColorFromDelta(const QString& color);

} // namespace oravela
