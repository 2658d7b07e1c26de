/*
 * Doubles each ampersand: "R&D" becomes "R&&D", which displays as "R&D".
 */
#include "core/widgets/foundation/plain_button_text.h"

namespace oravela {

QString plainButtonText(const QString& text) { return QString(text).replace(u'&', QStringLiteral("&&")); }

} // namespace oravela
