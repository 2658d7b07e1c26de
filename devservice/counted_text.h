#pragma once

#include <QString>

namespace oravela::dev {

// A count and its word in the service's own messages: "1 arquivo", "2 arquivos", "0 arquivos".
inline QString countedText(qint64 count, const QString& one, const QString& many)
{
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

} // namespace oravela::dev
