#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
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
    // The file's records with their dates resolved, if last resolved with the same `datesKey`: most tests
    // load the clinic at the same instant, and resolving took more than a twentieth of their time.
    std::optional<QJsonArray> findResolved(const QFileInfo& file, const QString& datesKey) const;
    // Kept beside the parsed file (which must be kept), in place of those of another key.
    void keepResolved(const QFileInfo& file, const QString& datesKey, const QJsonArray& records);

private:
    struct Entry
    {
        QDateTime modified;
        qint64 size = 0;
        QJsonValue parsed;
        QString datesKey;
        QJsonArray resolved;
    };

    QHash<QString, Entry> m_entries;
};

} // namespace oravela::dev
