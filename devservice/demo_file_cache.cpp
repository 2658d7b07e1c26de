/*
 * Keeps parsed demo data at two levels: per file, with the records resolved for one dates key, and
 * per area. Lookups compare the kept times and sizes with those of the QFileInfo passed in, and a
 * mismatch is just a miss: the outdated entry stays until the next keep replaces it. A file's
 * keep() has to come before its keepResolved().
 */
#include "demo_file_cache.h"

#include <QFileInfo>

namespace oravela::dev {

std::optional<QJsonValue> DemoFileCache::find(const QFileInfo& file) const
{
    const auto entry = m_entries.constFind(file.absoluteFilePath());
    if (entry == m_entries.constEnd() || entry->size != file.size() || entry->modified != file.lastModified())
        return std::nullopt;
    return entry->parsed;
}

std::optional<QJsonArray> DemoFileCache::findResolved(const QFileInfo& file, const QString& datesKey) const
{
    const auto entry = m_entries.constFind(file.absoluteFilePath());
    if (entry == m_entries.constEnd() || entry->size != file.size() || entry->modified != file.lastModified()
        || entry->datesKey != datesKey)
        return std::nullopt;
    return entry->resolved;
}

void DemoFileCache::keepResolved(const QFileInfo& file, const QString& datesKey, const QJsonArray& records)
{
    const auto entry = m_entries.find(file.absoluteFilePath());
    // Without a parsed entry the records are dropped silently; the next findResolved() misses and
    // the caller resolves them again.
    if (entry == m_entries.end())
        return;
    entry->datesKey = datesKey;
    entry->resolved = records;
}

std::optional<QList<QPair<QString, QJsonArray>>> DemoFileCache::findArea(
    const QFileInfo& folder, const QFileInfoList& files, const QString& datesKey) const
{
    const auto entry = m_areas.constFind(folder.absoluteFilePath());
    // Both checks are needed: adding or removing a file changes the folder's time, while editing
    // one in place usually changes only that file's stamp. The lists compare in order, so callers
    // must list the files in the same order each time.
    if (entry == m_areas.constEnd() || entry->datesKey != datesKey || entry->folderModified != folder.lastModified()
        || entry->files != stampsOf(files))
        return std::nullopt;
    return entry->collections;
}

void DemoFileCache::keepArea(const QFileInfo& folder, const QFileInfoList& files, const QString& datesKey,
    const QList<QPair<QString, QJsonArray>>& collections)
{
    m_areas.insert(
        folder.absoluteFilePath(), AreaEntry { folder.lastModified(), stampsOf(files), datesKey, collections });
}

QList<FileStamp> DemoFileCache::stampsOf(const QFileInfoList& files)
{
    QList<FileStamp> stamps;
    stamps.reserve(files.size());
    for (const QFileInfo& file : files)
        stamps.append(FileStamp::of(file));
    return stamps;
}

void DemoFileCache::keep(const QFileInfo& file, const QJsonValue& parsed)
{
    // The whole entry is replaced, so records resolved from the file's former content go with it.
    m_entries.insert(file.absoluteFilePath(), Entry { file.lastModified(), file.size(), parsed });
}

} // namespace oravela::dev
