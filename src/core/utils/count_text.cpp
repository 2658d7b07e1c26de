/*
 * Writes a count with Brazilian digit grouping whatever the system's locale: 1234567 becomes
 * "1.234.567".
 */
#include "core/utils/count_text.h"

#include <QLocale>

namespace oravela {

QString countText(std::optional<qint64> count)
{
    if (!count)
        return unknownValueText;
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(*count);
}

} // namespace oravela
