/*
 * Saves bytes into the downloads folder under a cleaned, unused name and returns the path written.
 * Failing to create the folder or to write the file throws a PlainFailure.
 */
#include "core/storage/downloads_folder.h"

#include "core/api/request_failure.h"
#include "core/storage/saved_file_name.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace oravela {

DownloadsFolder::DownloadsFolder(QString path)
    : m_path(std::move(path))
{
}

QString DownloadsFolder::save(const QByteArray& bytes, const QString& name, const QString& extension) const
{
    const QString safe = safeSavedFileName(name, QStringLiteral("arquivo") + extension, extension);
    const QDir folder(m_path);
    if (!folder.mkpath(QStringLiteral(".")))
        throw PlainFailure(QStringLiteral("A pasta de downloads não está disponível."));
    // With "laudo" and ".pdf", safe is "laudo.pdf" and the stem is "laudo"; if "laudo.pdf" and
    // "laudo (2).pdf" exist, the loop ends at "laudo (3).pdf".
    const QString stem = safe.left(safe.size() - extension.size());
    QString target = folder.filePath(safe);
    // An earlier download keeps its file: the new one takes the next free number.
    for (int copy = 2; QFileInfo::exists(target); ++copy)
        target = folder.filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(copy).arg(extension));
    QSaveFile file(target);
    // QSaveFile puts the file at target only on commit, so a failed open or a short write throws
    // before a partial file can take that name.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PlainFailure(QStringLiteral("Não foi possível salvar o arquivo."));
    return target;
}

const Provider<DownloadsFolder> downloadsFolderProvider { "downloadsFolderProvider",
    [](ProviderScope&) {
        return std::make_unique<DownloadsFolder>(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    } };

} // namespace oravela
