/*
 * Picks a noun's form by its count; only exactly 1 is singular, so -1 takes the plural too.
 */
#include "core/utils/plural_text.h"

namespace oravela {

QString pluralWord(qint64 count, const QString& singular, const QString& plural)
{
    return count == 1 ? singular : plural;
}

QString countedText(qint64 count, const QString& singular, const QString& plural)
{
    return QString::number(count) + u' ' + pluralWord(count, singular, plural);
}

} // namespace oravela
