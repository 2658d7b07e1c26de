#pragma once

#include <QString>
#include <QStringView>

namespace oravela {

// Text made safe inside an HTML element or a double-quoted attribute value.
QString escapeHtml(QStringView text);

enum class NoBreakSpace { AsCharacter, AsSpace };

// Character references decoded in one pass, so a decoded "&" never starts another reference ("&amp;lt;"
// gives "&lt;"). Unknown names stay as written. With NoBreakSpace::AsSpace, "&nbsp;" gives a plain blank
// that the caller does not collapse (how the HTML writer keeps runs of blanks).
QString decodeHtmlEntities(QStringView text, NoBreakSpace noBreakSpace = NoBreakSpace::AsCharacter);

} // namespace oravela
