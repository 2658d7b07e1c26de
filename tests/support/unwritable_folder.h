#pragma once

#include <QDir>
#include <QFile>
#include <QString>

namespace oravela::tests {

// A folder under `parent` that no one can make or write, the test's root user included: its parent is a
// plain file.
inline QString unwritableFolderIn(const QString& parent)
{
    const QString blocker = QDir(parent).filePath(QStringLiteral("ocupado"));
    QFile file(blocker);
    if (file.open(QIODevice::WriteOnly))
        file.write("x");
    return QDir(blocker).filePath(QStringLiteral("Downloads"));
}

} // namespace oravela::tests
