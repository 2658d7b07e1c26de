#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace oravela::bench {

// The home page's GETs of the restored-start measurement: one path and query a line of the file named by
// ORAVELA_BENCH_REQUESTS, without blank lines and comments. Header-only, shared by the program's bench and the
// bare one.
inline QStringList homeRequestList()
{
    QFile file(qEnvironmentVariable("ORAVELA_BENCH_REQUESTS"));
    QStringList paths;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return paths;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString path = QString::fromUtf8(line.trimmed());
        if (!path.isEmpty() && !path.startsWith(u'#'))
            paths.append(path);
    }
    return paths;
}

} // namespace oravela::bench
