/*
 * Quotes every field whatever it holds, so separators and line breaks stay inside it: a"b becomes
 * "a""b".
 */
#include "csv_field.h"

namespace oravela::dev {

QByteArray csvField(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return '"' + quoted.toUtf8() + '"';
}

} // namespace oravela::dev
