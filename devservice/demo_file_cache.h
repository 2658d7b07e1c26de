#pragma once

#include "file_stamp.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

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

    // An area's collections as last read from `files` (its folder's listing) with `datesKey`, if neither the
    // folder nor any of its files changed since: each test loads every area, and opening each file again only
    // to find it unchanged (its path followed through any links) took a sixth of a test program's time.
    std::optional<QList<QPair<QString, QJsonArray>>> findArea(
        const QFileInfo& folder, const QFileInfoList& files, const QString& datesKey) const;
    void keepArea(const QFileInfo& folder, const QFileInfoList& files, const QString& datesKey,
        const QList<QPair<QString, QJsonArray>>& collections);

private:
    struct AreaEntry
    {
        QDateTime folderModified;
        QList<FileStamp> files;
        QString datesKey;
        QList<QPair<QString, QJsonArray>> collections;
    };

    static QList<FileStamp> stampsOf(const QFileInfoList& files);

    struct Entry
    {
        QDateTime modified;
        qint64 size = 0;
        QJsonValue parsed;
        QString datesKey;
        QJsonArray resolved;
    };

    QHash<QString, Entry> m_entries;
    QHash<QString, AreaEntry> m_areas;
};

} // namespace oravela::dev
