#pragma once

#include "file_stamp.h"
#include "relative_dates.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela::dev {

class DemoFileCache;

// The demo data on disk: "<area>/<collection>.json" files holding arrays of records, and "manifest.json"
// naming the collections served by the generic routes. Read at run time, so editing the demo needs no
// rebuild. A missing folder, an area that is not a plain folder name, a file reached through a link to
// somewhere outside the folder, or a file that is not valid JSON throws std::runtime_error.
class DataFolder
{
public:
    // With a cache, a file unchanged since it was last parsed is not parsed again.
    explicit DataFolder(QString path, DemoFileCache* cache = nullptr);

    // Where the demo data is when no folder is given: the ORAVELA_DEVSERVICE_DATA folder when set, else
    // the first "devservice/data" next to the running program or above it (a build folder inside the
    // clone), else the source tree's this program was built from.
    static QString defaultPath();

    const QString& path() const { return m_path; }
    // Every area: the manifest's and those with a folder of data, in name order.
    QStringList areas() const;
    // The manifest's entries for one area (empty when it lists none).
    QJsonArray manifestEntries(const QString& area) const;
    // Every collection file of the area, by collection name, with its relative dates resolved.
    QList<QPair<QString, QJsonArray>> areaCollections(const QString& area, const RelativeDates& dates) const;

private:
    QJsonObject manifest() const;
    QString areaPath(const QString& area) const;
    QJsonValue readJson(const QString& filePath) const;

    QString m_path;
    QString m_root;
    DemoFileCache* m_cache = nullptr;
    mutable std::optional<FileStamp> m_manifestStamp;
    mutable QJsonObject m_manifest;
};

} // namespace oravela::dev
