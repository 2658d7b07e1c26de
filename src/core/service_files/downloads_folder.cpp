#include "core/service_files/downloads_folder.h"

#include "core/api/request_failure.h"
#include "core/storage/free_file_name.h"
#include "core/storage/saved_file_name.h"
#include "core/storage/saved_file_type.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace oravela {

DownloadsFolder::DownloadsFolder(QString path)
    : m_path(std::move(path))
{
}

QString DownloadsFolder::save(const QByteArray& bytes, const QString& name, const QString& extension) const
{
    const QString type = savedFileExtension(bytes, extension);
    const QString safe = safeSavedFileName(name, QStringLiteral("arquivo"), type);
    // An empty path would be the working folder, where nobody looks for the file.
    if (m_path.isEmpty())
        throw PlainFailure(QStringLiteral("A pasta de downloads não está disponível."));
    // The folder is named: the user is the one who can free it or give it back its rights.
    const QString unsaved
        = QStringLiteral("Não foi possível salvar o arquivo em %1.").arg(QDir::toNativeSeparators(m_path));
    if (!QDir(m_path).mkpath(QStringLiteral(".")))
        throw PlainFailure(unsaved);
    const QString target = freeFilePath(m_path, safe);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PlainFailure(unsaved);
    return target;
}

const Provider<DownloadsFolder> downloadsFolderProvider { "downloadsFolderProvider",
    [](ProviderScope&) {
        return std::make_unique<DownloadsFolder>(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    } };

} // namespace oravela
