#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// A brand colour is "#" and six lower-case hexadecimal digits; none means the clinic has no brand colour.
using BrandColor = std::optional<QString>;

// The palette offered, in order.
const QStringList& brandPalette();
// Whether a palette colour is the current one (letter case aside).
bool sameBrandColor(const BrandColor& current, const QString& candidate);
// The hexadecimal field's text for a colour: without its first "#"; empty for none.
QString brandHexFieldText(const BrandColor& color);
// What an edit of the hexadecimal field chooses: six digits choose "#" and the digits in lower case, an
// empty field chooses no colour, anything else chooses nothing yet (outer none).
std::optional<BrandColor> brandColorFromHexField(const QString& text);

} // namespace oravela
