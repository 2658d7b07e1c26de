#pragma once

#include <QString>

namespace oravela {

// The form in which every search and sort of the kit compares texts: lower case, with the 24 Portuguese
// accented letters (á à â ã ä é è ê ë í ì î ï ó ò ô õ ö ú ù û ü ç ñ) folded to their plain letters. Other
// characters are only lower-cased. A letter with a combining accent counts as the accented letter.
QString foldSearchText(QStringView text);

} // namespace oravela
