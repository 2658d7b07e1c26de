// A file saved for the user takes the extension of what its bytes are, never a program's or a shortcut's,
// and only a file whose type the program knows is handed to the desktop.

#include "core/service_files/downloads_folder.h"
#include "core/storage/saved_file_type.h"
#include "core/storage/system_file_opener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// The bytes of a literal, NUL bytes included.
template <std::size_t N> QByteArray savedBytes(const char (&text)[N]) { return QByteArray(text, N - 1); }

// The signature and 26 zero bytes fill the 30-byte fixed part of a zip local header, after which
// the entry name begins. This is no complete archive, just the marks by which a sheet is told from
// another zip: the row holding word/document.xml is saved as .bin.
QByteArray zipSheetBytes()
{
    return QByteArray("PK\x03\x04", 4) + QByteArray(26, '\0') + "[Content_Types].xml" + QByteArray(40, '\0')
        + "xl/workbook.xml";
}

// Replaces only the last step, so the checks in open() run as usual while nothing is started on
// the desktop. The list holds what those checks let through.
class SavedFileRecordingOpener final : public SystemFileOpener
{
public:
    QList<QUrl> opened;

protected:
    bool handOver(const QUrl& url) override
    {
        // Returning true stands for a desktop that accepted the file, so a false from open() in
        // these tests comes from its own checks.
        opened.append(url);
        return true;
    }
};

} // namespace

TEST(SavedFileType, TheServiceNameAndTheBytesGiveTheSavedName)
{
    // The bytes outrank both names: MZ bytes called setup.pdf become setup.bin. When the bytes are
    // plain text the requested extension still counts, but only among text types: .csv and .json
    // stay, .xlsx turns into .csv, and .bat, .html or .svg fall back to .txt. An empty file keeps
    // the .csv it was asked for.
    const struct
    {
        const char* what;
        QString name;
        QString extension; // what the caller asked for, or the service's name's own
        // A plain literal ends at its first NUL when it becomes a QByteArray, so rows with NUL
        // bytes go through savedBytes. The M4A literal is split in two because the f of ftyp would
        // otherwise be read as another hex digit of \x20.
        QByteArray bytes;
        QString saved;
    } cases[] = {
        { "a stream name and a program", "x.pdf:evil.exe", ".exe", "%PDF-1.7", "x.pdf_evil.pdf" },
        { "a library", "evil.dll", ".dll", savedBytes("MZ\x90\0\x03\0\0\0"), "evil.bin" },
        { "a shortcut", "x.lnk", ".lnk", savedBytes("L\0\0\0\x01\x14\x02\0"), "x.bin" },
        { "a page shortcut", "site.url", ".url", "[InternetShortcut]\r\nURL=file:///C:/evil.exe\r\n", "site.txt" },
        { "the folder settings", "desktop.ini", ".ini", "[.ShellClassInfo]\r\nIconResource=evil.dll\r\n",
            "desktop.txt" },
        { "a script", "a.bat", ".bat", "@echo off\r\n", "a.txt" },
        { "a program named a PDF", "setup.pdf", ".pdf", savedBytes("MZ\x90\0"), "setup.bin" },
        { "a page", "pagina.html", ".html", "<html><script>alert(1)</script></html>", "pagina.txt" },
        { "a drawing", "desenho.svg", ".svg", "<svg onload=\"alert(1)\"></svg>", "desenho.txt" },
        { "PDF bytes named as text", "notas.txt", ".txt", "%PDF-1.4", "notas.pdf" },
        { "PDF bytes named as a sheet", "relatorio.csv", ".csv", "%PDF-1.4", "relatorio.pdf" },
        { "a CSV export", "pacientes", ".csv", "nome;telefone\nAna;11\n", "pacientes.csv" },
        { "an empty export", "vazio", ".csv", "", "vazio.csv" },
        { "a sheet program's CSV", "relatorio", ".csv", "Relat\xF3rio;Valor\r\n", "relatorio.csv" },
        { "a JSON export", "evolucao", ".json", "[{\"a\":1}]", "evolucao.json" },
        { "a sheet sent as text", "fechamento", ".xlsx", "data;valor\n", "fechamento.csv" },
        { "a sheet", "fechamento", ".xlsx", zipSheetBytes(), "fechamento.xlsx" },
        { "another zip", "pacote", ".xlsx", savedBytes("PK\x03\x04word/document.xml"), "pacote.bin" },
        { "an invoice", "nota", "", "<?xml version=\"1.0\"?><NFe/>", "nota.xml" },
        { "a picture asked for as a PDF", "foto", ".pdf", "\x89PNG\r\n\x1A\n....", "foto.png" },
        { "a JPEG picture", "foto.jpeg", ".jpeg", "\xFF\xD8\xFF\xE0....", "foto.jpg" },
        { "a GIF picture", "animacao", "", "GIF89a....", "animacao.gif" },
        { "a WebP picture", "x", "", savedBytes("RIFF\x10\0\0\0WEBPVP8 "), "x.webp" },
        { "an MP3 recording", "gravacao", ".webm", savedBytes("ID3\x04\0\0\0\0"), "gravacao.mp3" },
        { "a WebM recording", "gravacao", "", "\x1A\x45\xDF\xA3....", "gravacao.webm" },
        { "a WAV recording", "gravacao", "", savedBytes("RIFF\x10\0\0\0WAVEfmt "), "gravacao.wav" },
        { "an Ogg recording", "gravacao", "", savedBytes("OggS\0\x02"), "gravacao.ogg" },
        { "an M4A recording", "gravacao", "",
            savedBytes("\0\0\0\x20"
                       "ftypM4A \0\0\0\0"),
            "gravacao.m4a" },
        { "binary noise", "dados", ".csv", savedBytes("\0\x01\x02\x03"), "dados.bin" },
    };
    QTemporaryDir folder;
    const DownloadsFolder downloads(folder.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one folder, so each save meets the files of the rows before it.
        const QString path = downloads.save(c.bytes, c.name, c.extension);
        EXPECT_EQ(QFileInfo(path).fileName(), c.saved);
        // suffix() leaves out the dot, while the check takes extensions with it, as the table
        // writes them.
        EXPECT_FALSE(isExecutableExtension(u'.' + QFileInfo(path).suffix()));
    }
    // The expected names all differ, so the count shows that no save replaced an earlier file or
    // left an extra one beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), std::size(cases));
}

TEST(SavedFileType, OnlyAFileWhoseBytesAreItsTypeIsHandedToTheDesktop)
{
    QTemporaryDir folder;
    // The QFile closes when the lambda returns, which flushes the bytes to disk before the opener
    // reads them.
    const auto write = [&folder](const QString& name, const QByteArray& bytes) {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(path);
    };
    // Extension and bytes must agree. PDF bytes are refused under .txt, .csv or no extension at
    // all, and text is refused under .pdf. The case of the extension does not matter, as foto.JPEG
    // shows.
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        { "laudo.pdf", "%PDF-1.7", true },
        { "pacientes.csv", "nome;telefone\n", true },
        { "foto.JPEG", "\xFF\xD8\xFF\xE0", true },
        { "pdf.txt", "%PDF-1.7", false },
        { "pdf.csv", "%PDF-1.7", false },
        { "texto.pdf", "não é um PDF", false },
        { "instalar.exe", "MZ", false },
        { "instalar.exe.pdf", "MZ", false },
        { "atalho.lnk", "L", false },
        { "pagina.html", "<html></html>", false },
        { "dados.bin", "dados", false },
        { "sem-extensao", "%PDF-1.7", false },
    };
    SavedFileRecordingOpener opener;
    for (const auto& c : cases) {
        const QUrl file = write(QString::fromUtf8(c.name), c.bytes);
        EXPECT_EQ(opener.open(file), c.opens) << c.name;
        // Checked apart from the returned value: a refused file must not have reached handOver at
        // all, whatever open() answered.
        EXPECT_EQ(opener.opened.contains(file), c.opens) << c.name;
    }
    EXPECT_FALSE(opener.open(QUrl::fromLocalFile(QDir(folder.path()).filePath("nenhum.pdf")))) << "a missing file";
    // Web addresses have no bytes to compare and are judged by scheme and host instead. In the
    // refused one, the text before the @ is user information, so the host is what follows it.
    EXPECT_TRUE(opener.open(QUrl(QStringLiteral("https://wa.me/5511988887766?text=Ol%C3%A1"))));
    EXPECT_FALSE(opener.open(QUrl(QStringLiteral("https://wa.me@evil.example/"))));
    EXPECT_FALSE(opener.open(QUrl(QStringLiteral("javascript:alert(1)"))));
}
