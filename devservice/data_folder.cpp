#include "data_folder.h"

#include "demo_file_cache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>

#include <optional>
#include <stdexcept>

namespace oravela::dev {

namespace {

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// Enough to reach a clone from its build folder's test programs (clone/build/tests/program).
constexpr int searchedParents = 3;

// A build folder names the clone's data folder in this file, for builds kept outside the clone.
constexpr auto dataFolderNoteName = "devservice-data-folder.txt";

QString dataFolderNamedIn(const QDir& dir)
{
    QFile note(dir.filePath(QString::fromLatin1(dataFolderNoteName)));
    if (!note.open(QIODevice::ReadOnly))
        return {};
    const QString named = QString::fromUtf8(note.readLine()).trimmed();
    return QFileInfo(named).isDir() ? named : QString();
}

QString besideProgram()
{
    if (!QCoreApplication::instance())
        return {};
    QDir dir(QCoreApplication::applicationDirPath());
    for (int level = 0; level <= searchedParents; ++level) {
        const QFileInfo manifest(dir.filePath(QStringLiteral("devservice/data/manifest.json")));
        if (manifest.isFile())
            return manifest.path();
        const QString named = dataFolderNamedIn(dir);
        if (!named.isEmpty())
            return named;
        if (!dir.cdUp())
            break;
    }
    return {};
}

// Names come from the code, but a name such as ".." must still never leave the folder.
bool isPlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// Links are followed first, so one inside the folder cannot lead outside it. `root` is the folder's own
// path with its links followed.
bool isInside(const QString& filePath, const QString& root)
{
    const QString file = QFileInfo(filePath).canonicalFilePath();
    return !file.isEmpty() && !root.isEmpty() && file.startsWith(root + QLatin1Char('/'));
}

} // namespace

DataFolder::DataFolder(QString path, DemoFileCache* cache)
    : m_path(std::move(path))
    , m_cache(cache)
{
    const QFileInfo folder(m_path);
    if (!folder.isDir())
        fail(QStringLiteral("demo data folder not found: %1").arg(m_path));
    // Once: a folder moved since then leaves every file outside the old path, so reading stops.
    m_root = folder.canonicalFilePath();
}

QString DataFolder::defaultPath()
{
    const QString chosen = qEnvironmentVariable("ORAVELA_DEVSERVICE_DATA");
    if (!chosen.isEmpty())
        return chosen;
    return besideProgram();
}

QStringList DataFolder::areas() const
{
    QStringList names = manifest().keys();
    names += QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    names.sort();
    names.removeDuplicates();
    return names;
}

QJsonArray DataFolder::manifestEntries(const QString& area) const { return manifest().value(area).toArray(); }

QJsonObject DataFolder::manifest() const
{
    // Asked for each area: read again only once the file changed.
    const QFileInfo file(QDir(m_path).filePath(QStringLiteral("manifest.json")));
    const FileStamp stamp = FileStamp::of(file);
    if (m_manifestStamp == stamp)
        return m_manifest;
    const QJsonValue manifest = readJson(file.filePath());
    if (!manifest.isObject())
        fail(QStringLiteral("%1/manifest.json: expected an object of areas").arg(m_path));
    m_manifest = manifest.toObject();
    m_manifestStamp = stamp;
    return m_manifest;
}

QList<QPair<QString, QJsonArray>> DataFolder::areaCollections(const QString& area, const RelativeDates& dates) const
{
    QList<QPair<QString, QJsonArray>> collections;
    const QDir folder(areaPath(area));
    const QString datesKey = dates.key();
    // Picked by their suffix here: a name filter made the listing compile a pattern each time.
    QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name);
    files.removeIf([](const QFileInfo& file) { return !file.fileName().endsWith(u".json", Qt::CaseInsensitive); });
    const QFileInfo folderInfo(folder.path());
    if (m_cache) {
        if (std::optional<QList<QPair<QString, QJsonArray>>> kept = m_cache->findArea(folderInfo, files, datesKey))
            return *kept;
    }
    for (const QFileInfo& file : files) {
        const QJsonValue records = readJson(file.filePath());
        if (!records.isArray())
            fail(QStringLiteral("%1: expected an array of records").arg(file.filePath()));
        std::optional<QJsonArray> resolved = m_cache ? m_cache->findResolved(file, datesKey) : std::nullopt;
        if (!resolved) {
            resolved = dates.resolve(records).toArray();
            if (m_cache)
                m_cache->keepResolved(file, datesKey, *resolved);
        }
        collections.append({ file.completeBaseName(), *resolved });
    }
    if (m_cache)
        m_cache->keepArea(folderInfo, files, datesKey, collections);
    return collections;
}

QString DataFolder::areaPath(const QString& area) const
{
    if (!isPlainName(area))
        fail(QStringLiteral("not a demo data area: %1").arg(area));
    return QDir(m_path).filePath(area);
}

QJsonValue DataFolder::readJson(const QString& filePath) const
{
    QFile file(filePath);
    const QFileInfo info(filePath);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(filePath));
    if (!isInside(filePath, m_root))
        fail(QStringLiteral("%1 leads outside the demo data folder %2").arg(filePath, m_path));
    if (m_cache) {
        if (std::optional<QJsonValue> parsed = m_cache->find(info))
            return *parsed;
    }
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        fail(QStringLiteral("%1 at offset %2: %3").arg(filePath).arg(error.offset).arg(error.errorString()));
    const QJsonValue parsed = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    if (m_cache)
        m_cache->keep(info, parsed);
    return parsed;
}

} // namespace oravela::dev
