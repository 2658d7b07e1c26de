#include "core/storage/free_file_name.h"

#include <QDir>
#include <QFileInfo>

namespace oravela {

QString freeFilePath(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A leading dot belongs to the name, not to an extension.
    const qsizetype split = dot > 0 ? dot : fileName.size();
    const QString stem = fileName.left(split);
    const QString extension = fileName.mid(split);
    QString target = dir.filePath(fileName);
    for (int copy = 2; QFileInfo::exists(target); ++copy)
        target = dir.filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(copy).arg(extension));
    return target;
}

} // namespace oravela
