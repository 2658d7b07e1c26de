#include "data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <stdexcept>

namespace oravela::dev {

namespace {

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

} // namespace

DataFolder::DataFolder(QString path)
    : m_path(std::move(path))
{
    if (!QFileInfo(m_path).isDir())
        fail(QStringLiteral("demo data folder not found: %1").arg(m_path));
}

QString DataFolder::defaultPath() { return QStringLiteral(ORAVELA_DEVSERVICE_DATA_DIR); }

QJsonArray DataFolder::manifestEntries(const QString& area) const
{
    const QJsonValue manifest = readJson(QDir(m_path).filePath(QStringLiteral("manifest.json")));
    if (!manifest.isObject())
        fail(QStringLiteral("%1/manifest.json: expected an object of areas").arg(m_path));
    return manifest.toObject().value(area).toArray();
}

QList<QPair<QString, QJsonArray>> DataFolder::areaCollections(const QString& area, const RelativeDates& dates) const
{
    QList<QPair<QString, QJsonArray>> collections;
    const QDir folder(QDir(m_path).filePath(area));
    for (const QFileInfo& file : folder.entryInfoList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name)) {
        const QJsonValue records = readJson(file.filePath());
        if (!records.isArray())
            fail(QStringLiteral("%1: expected an array of records").arg(file.filePath()));
        collections.append({ file.completeBaseName(), dates.resolve(records).toArray() });
    }
    return collections;
}

QJsonValue DataFolder::readJson(const QString& filePath) const
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(filePath));
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        fail(QStringLiteral("%1 at offset %2: %3").arg(filePath).arg(error.offset).arg(error.errorString()));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

} // namespace oravela::dev
