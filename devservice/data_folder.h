#pragma once

#include "relative_dates.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace oravela::dev {

// The demo data on disk: "<area>/<collection>.json" files holding arrays of records, and "manifest.json"
// naming the collections served by the generic routes. Read at run time, so editing the demo needs no
// rebuild. A missing folder or a file that is not valid JSON throws std::runtime_error.
class DataFolder
{
public:
    explicit DataFolder(QString path);

    // The data folder of the source tree this program was built from.
    static QString defaultPath();

    const QString& path() const { return m_path; }
    // The manifest's entries for one area (empty when it lists none).
    QJsonArray manifestEntries(const QString& area) const;
    // Every collection file of the area, by collection name, with its relative dates resolved.
    QList<QPair<QString, QJsonArray>> areaCollections(const QString& area, const RelativeDates& dates) const;

private:
    QJsonValue readJson(const QString& filePath) const;

    QString m_path;
};

} // namespace oravela::dev
