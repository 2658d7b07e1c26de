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

void DemoFileCache::keep(const QFileInfo& file, const QJsonValue& parsed)
{
    m_entries.insert(file.absoluteFilePath(), Entry { file.lastModified(), file.size(), parsed });
}

} // namespace oravela::dev
