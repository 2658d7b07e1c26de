/*
 * Prints a record with Qt's indented JSON and halves each line's leading spaces, so 8 become 4.
 */
#include "core/json/json_text.h"

#include <QJsonDocument>
#include <QStringList>

namespace oravela {

QString jsonTextIndentedByTwo(const QJsonObject& record)
{
    const QString fourSpaces = QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Indented));
    QStringList lines = fourSpaces.split(u'\n');
    for (QString& line : lines) {
        qsizetype indent = 0;
        // Line breaks inside texts are escaped, so leading spaces are always indentation.
        while (indent < line.size() && line.at(indent) == u' ')
            ++indent;
        line = QString(indent / 2, u' ') + line.mid(indent);
    }
    return lines.join(u'\n').trimmed();
}

} // namespace oravela
