#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QString>

#include <optional>

class QFileInfo;

namespace oravela::dev {

// Parsed demo data files, kept while the file on disk keeps its size and time, for a process that loads
// the demo clinic many times (a test program loads it for every test).
class DemoFileCache
{
public:
    std::optional<QJsonValue> find(const QFileInfo& file) const;
    void keep(const QFileInfo& file, const QJsonValue& parsed);

private:
    struct Entry
    {
        QDateTime modified;
        qint64 size = 0;
        QJsonValue parsed;
    };

    QHash<QString, Entry> m_entries;
};

} // namespace oravela::dev
