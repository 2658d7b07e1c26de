/*
 * Writes PDFs to a temporary folder or the user's own folders and passes files and links to the
 * desktop. Written files are recognised later by canonical path, and openLocalFile hands over only
 * those. Print files stay until this object goes, since a reader may still be using them, while a
 * preview file goes when the caller asks. saveAndOpen reports an opening failure in its result,
 * because the file is saved by then; the other opening tasks carry it as a PlainFailure.
 */
#include "core/pdf/pdf_file_actions.h"

#include "core/api/request_failure.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/storage/free_file_name.h"
#include "core/storage/saved_file_type.h"
#include "core/storage/system_file_opener.h"
#include "core/utils/openable_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace oravela {

namespace {

QString pdfCanonicalPath(const QString& path)
{
    // canonicalFilePath() is empty for a file that does not exist, so the absolute path stands in.
    // Resolving links lets two spellings of one file compare equal.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

QString pdfExtensionOf(const QString& fileName)
{
    // Only the last suffix counts: "Exame.PDF" gives ".pdf", "dados.tar.gz" gives ".gz", and a
    // name without a suffix gives an empty string.
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix.toLower();
}

QCoro::Task<void> pdfActionFailed(QString text)
{
    // The co_return below makes this a coroutine, so the exception is kept in the task and thrown
    // where the caller awaits it, not at the call.
    throw PlainFailure(std::move(text));
    co_return;
}

} // namespace

PdfFileActions::PdfFileActions(
    QString temporaryFolder, const DownloadsFolder& downloads, QString documentsFolder, SystemFileOpener& opener)
    : m_temporaryFolder(std::move(temporaryFolder))
    , m_downloads(downloads)
    , m_documentsFolder(std::move(documentsFolder))
    , m_opener(opener)
{
    // A folder of its own (made private to the user): no other program can plant a file that would
    // then be opened as ours.
    if (m_temporaryFolder.isEmpty()) {
        m_ownFolder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("oravela-XXXXXX")));
        m_temporaryFolder = m_ownFolder->path();
    }
}

PdfFileActions::~PdfFileActions()
{
    // A folder passed to the constructor outlives this object, so its print files are deleted one
    // by one.
    for (const QString& path : std::as_const(m_printFiles))
        QFile::remove(path);
}

QString PdfFileActions::writeTemporary(const QString& baseName, const QByteArray& bytes) const
{
    if (!QDir().mkpath(m_temporaryFolder))
        throw PlainFailure(QStringLiteral("A pasta temporária não está disponível."));
    const QString target = freeFilePath(m_temporaryFolder, baseName);
    // QSaveFile puts the bytes in place only at commit(), so a failed write leaves no partial PDF
    // under the target name.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PlainFailure(QStringLiteral("Não foi possível salvar o arquivo."));
    return target;
}

QString PdfFileActions::createPreviewFile(const QByteArray& bytes) const
{
    return writeTemporary(QStringLiteral("oravela-previa.pdf"), bytes);
}

void PdfFileActions::removePreviewFile(const QString& path) const
{
    if (!path.isEmpty() && isOwnTemporaryFile(path))
        QFile::remove(path);
}

QCoro::Task<void> PdfFileActions::printPdfBytes(QByteArray bytes)
{
    const QString path = writeTemporary(QStringLiteral("oravela-impressao.pdf"), bytes);
    if (!m_opener.open(QUrl::fromLocalFile(path))) {
        QFile::remove(path);
        throw PlainFailure(QString::fromUtf16(pdf_texts::noReader));
    }
    // The reader may still be loading it: the file goes at exit.
    m_printFiles.append(path);
    co_return;
}

QString PdfFileActions::saveDownload(const QByteArray& bytes, const QString& fileName) const
{
    const QString extension = pdfExtensionOf(fileName);
    // Only a PlainFailure leads on to the documents folder; a failure there goes to the caller.
    try {
        return m_downloads.save(bytes, fileName, extension);
    } catch (const PlainFailure&) {
        return DownloadsFolder(m_documentsFolder).save(bytes, fileName, extension);
    }
}

QCoro::Task<SavedDownload> PdfFileActions::saveAndOpen(QByteArray bytes, QString fileName)
{
    SavedDownload saved { saveDownload(bytes, fileName), {} };
    // Recorded before the opening is tried, so openLocalFile can still recognise the file when no
    // reader took it now.
    m_savedFiles.append(pdfCanonicalPath(saved.path));
    if (!isKnownSavedFile(saved.path))
        saved.openFailure = QString::fromUtf16(pdf_texts::notOpenedByItself);
    else if (!m_opener.open(QUrl::fromLocalFile(saved.path)))
        saved.openFailure = QString::fromUtf16(pdf_texts::noReader);
    co_return saved;
}

QCoro::Task<void> PdfFileActions::openLocalFile(QString path)
{
    const bool known = isOwnTemporaryFile(path) || m_savedFiles.contains(pdfCanonicalPath(path));
    if (!known || !isKnownSavedFile(path))
        return pdfActionFailed(QString::fromUtf16(pdf_texts::noReader));
    if (!m_opener.open(QUrl::fromLocalFile(path)))
        return pdfActionFailed(QString::fromUtf16(pdf_texts::noReader));
    // An already finished task: this method is no coroutine itself, so the checks and the opening
    // above run during the call.
    return []() -> QCoro::Task<void> { co_return; }();
}

QCoro::Task<void> PdfFileActions::openRemoteFile(QString address)
{
    const std::optional<QUrl> url = openableLink(address);
    if (!url || url->scheme() != u"https")
        return pdfActionFailed(QString::fromUtf16(pdf_texts::badAddress));
    if (!m_opener.open(*url))
        return pdfActionFailed(QString::fromUtf16(pdf_texts::notOpened));
    return []() -> QCoro::Task<void> { co_return; }();
}

bool PdfFileActions::isOwnTemporaryFile(const QString& path) const
{
    // Both paths are resolved first, so links and ".." are compared by where they lead. The file
    // must exist and lie directly in the folder; one in a subfolder does not count.
    const QString folder = pdfCanonicalPath(m_temporaryFolder);
    const QFileInfo file(pdfCanonicalPath(path));
    return file.exists() && file.absolutePath() == folder;
}

const Provider<PdfFileActions> pdfFileActionsProvider { "pdfFileActionsProvider",
    [](ProviderScope& scope) {
        return std::make_unique<PdfFileActions>(QString(), scope.read(downloadsFolderProvider),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), scope.read(systemFileOpenerProvider));
    } };

} // namespace oravela
