#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>

namespace oravela::dev {

// What tells that a file on disk changed since it was read: its name, size, time and whether it is a link.
struct FileStamp
{
    QString name;
    qint64 size = 0;
    QDateTime modified;
    bool link = false;

    static FileStamp of(const QFileInfo& file)
    {
        return FileStamp { file.fileName(), file.size(), file.lastModified(), file.isSymLink() };
    }

    bool operator==(const FileStamp&) const = default;
};

} // namespace oravela::dev
