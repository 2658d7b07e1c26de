#pragma once

#include "core/state/provider.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

class QTemporaryDir;

namespace oravela {

class DownloadsFolder;
class SystemFileOpener;

// A file saved for the user; `openFailure` says why it was not opened (empty when it was).
struct SavedDownload
{
    QString path;
    QString openFailure;
};

// What the program does with the PDFs and exports the service produces: preview and print files in the
// program's own temporary folder, saved files in Downloads, and handing them to the desktop. Print files
// still on disk are deleted when this object goes (at exit).
class PdfFileActions
{
public:
    // An empty `temporaryFolder` makes a private one for this run (removed with its files at exit).
    PdfFileActions(
        QString temporaryFolder, const DownloadsFolder& downloads, QString documentsFolder, SystemFileOpener& opener);
    ~PdfFileActions();
    PdfFileActions(const PdfFileActions&) = delete;
    PdfFileActions& operator=(const PdfFileActions&) = delete;

    const QString& temporaryFolder() const { return m_temporaryFolder; }

    // Writes the preview file and answers its path; throws PlainFailure when it cannot be written.
    QString createPreviewFile(const QByteArray& bytes) const;
    // Deletes a preview file of this program's temporary folder; anything else, or an error, is ignored.
    void removePreviewFile(const QString& path) const;
    // Writes the print file and hands it to the desktop's PDF reader.
    QCoro::Task<void> printPdfBytes(QByteArray bytes);
    // Saves into Downloads (the documents folder when Downloads fails) under a free, safe name whose
    // extension is what the bytes are, and opens the file when the program knows its type; throws only
    // when nothing could be saved.
    QCoro::Task<SavedDownload> saveAndOpen(QByteArray bytes, QString fileName);
    // Opens a file this program wrote to its temporary folder or saved for the user.
    QCoro::Task<void> openLocalFile(QString path);
    // Opens a remote document in the browser; only https addresses.
    QCoro::Task<void> openRemoteFile(QString address);

    bool isOwnTemporaryFile(const QString& path) const;

private:
    QString writeTemporary(const QString& baseName, const QByteArray& bytes) const;
    QString saveDownload(const QByteArray& bytes, const QString& fileName) const;

    std::unique_ptr<QTemporaryDir> m_ownFolder;
    QString m_temporaryFolder;
    const DownloadsFolder& m_downloads;
    QString m_documentsFolder;
    SystemFileOpener& m_opener;
    QStringList m_printFiles;
    QStringList m_savedFiles;
};

extern const Provider<PdfFileActions> pdfFileActionsProvider;

// Texts shown when a document could not be handed over.
namespace pdf_texts {
inline constexpr char16_t noReader[] = u"Nenhum leitor de PDF instalado abriu o arquivo.";
inline constexpr char16_t badAddress[] = u"URL de download inválida.";
inline constexpr char16_t notOpened[] = u"Não foi possível abrir o arquivo para download.";
inline constexpr char16_t notOpenedByItself[] = u"Este tipo de arquivo não é aberto automaticamente.";
} // namespace pdf_texts

} // namespace oravela
