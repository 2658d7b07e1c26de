/*
 * Checks how document bytes become files and how those files or remote addresses reach the
 * desktop, against a temporary folder tree and an opener that records instead of opening. Saving
 * goes through PdfFileActions, which picks a folder and a free name, writes the bytes and then
 * hands the file's URL to the opener, whose answer decides the message in the result. Tests wait
 * for the asynchronous calls with waitForTask, or with errorOf when a failure is expected, and
 * then compare the disk with the opener's list. That list grows over a whole test, so the expected
 * counts depend on the order of the calls.
 */
#include "core/api/error_texts.h"
#include "core/pdf/pdf_file_actions.h"
#include "core/pdf/pdf_file_name.h"
#include "core/service_files/downloads_folder.h"
#include "core/storage/system_file_opener.h"

#include "../api/api_test_helpers.h"
#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

// Answers for the desktop: with accepts false it behaves like a system that has no program for the
// file.
class RecordingFileOpener : public SystemFileOpener
{
public:
    bool handOver(const QUrl& url) override
    {
        // Recorded before the answer is given, so a refused URL is counted too.
        opened.append(url);
        return accepts;
    }
    QList<QUrl> opened;
    bool accepts = true;
};

// Member order matters: folder() needs m_root while downloads and actions are being initialised,
// and actions goes on using opener, so it has to be destroyed before it.
class PdfFileActionsTest : public ::testing::Test
{
protected:
    QString folder(const QString& name) const { return m_root.filePath(name); }
    QString readFile(const QString& path) const
    {
        QFile file(path);
        // The marker tells a file that can't be read from one that is empty.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
    }

    QTemporaryDir m_root;
    RecordingFileOpener opener;
    DownloadsFolder downloads { folder("Downloads") };
    PdfFileActions actions { folder("tmp"), downloads, folder("Documentos"), opener };
};

} // namespace

TEST(PdfFilenameFromTitle, SlugOrSafeParts)
{
    const QString hundred(100, u'a');
    struct Case
    {
        QString title;
        std::optional<QString> patient;
        std::optional<QDate> date;
        QString expected;
    };
    // The expected names show the rules. Without a patient the title becomes a lowercase slug, and
    // accented letters are dropped rather than replaced, so "Médico" gives "mdico". With a patient
    // the parts are joined by underscores, the date as day, month and two-digit year, and the
    // title is cut to 80 characters, while the slug keeps all 100. When nothing usable is left of
    // either part, the name is "documento.pdf".
    const QList<Case> cases {
        { "  Atestado   Médico  ", {}, {}, "atestado-mdico.pdf" },
        { "Receituário", {}, {}, "receiturio.pdf" },
        { "---", {}, {}, "documento.pdf" },
        { "", {}, {}, "documento.pdf" },
        { "../../etc/passwd", {}, {}, "etcpasswd.pdf" },
        { "Receita", QStringLiteral("Paciente: Um?"), QDate(2025, 3, 5), "Paciente Um_Receita_05_03_25.pdf" },
        { hundred, QStringLiteral("Ana"), {}, "Ana_" + QString(80, u'a') + ".pdf" },
        { hundred, {}, {}, hundred + ".pdf" },
        { "...", QStringLiteral("/\\"), {}, "documento.pdf" },
    };
    for (const Case& row : cases)
        EXPECT_EQ(pdfFilenameFromTitle(row.title, row.patient, row.date), row.expected) << row.title.toStdString();
}

TEST_F(PdfFileActionsTest, SavingTakesAFreeSafeNameAndOpensOnlyDocuments)
{
    // The name is taken beforehand, so numbering starts at (2) and the existing content must
    // survive.
    QDir().mkpath(folder("Downloads"));
    QFile first(folder("Downloads/relatorio.pdf"));
    ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    first.write("original");
    first.close();

    QStringList names;
    for (int copy = 0; copy < 3; ++copy) {
        const SavedDownload saved = waitForTask(actions.saveAndOpen("%PDF", "relatorio.pdf"));
        EXPECT_TRUE(saved.openFailure.isEmpty());
        names << QFileInfo(saved.path).fileName();
    }
    EXPECT_EQ(names, (QStringList { "relatorio (2).pdf", "relatorio (3).pdf", "relatorio (4).pdf" }));
    EXPECT_EQ(readFile(folder("Downloads/relatorio.pdf")), "original");
    EXPECT_EQ(opener.opened.size(), 3);

    // The folder parts of a suggested name are dropped: the file lands in Downloads under its last
    // part.
    const SavedDownload escaped = waitForTask(actions.saveAndOpen("x", "../../fora.csv"));
    EXPECT_EQ(QFileInfo(escaped.path).absolutePath(), QFileInfo(folder("Downloads")).absoluteFilePath());
    EXPECT_EQ(QFileInfo(escaped.path).fileName(), "fora.csv");

    // The length is passed because the bytes contain zeros, at which a plain literal would be cut.
    const SavedDownload program = waitForTask(actions.saveAndOpen(QByteArray("MZ\x90\0\x03\0", 6), "instalar.exe"));
    EXPECT_TRUE(QFileInfo::exists(program.path));
    EXPECT_EQ(QFileInfo(program.path).fileName(), "instalar.bin");
    EXPECT_EQ(program.openFailure, QString::fromUtf16(pdf_texts::notOpenedByItself));
    // Three PDFs and the CSV make four; the program was saved, but never reached the opener.
    EXPECT_EQ(opener.opened.size(), 4);

    // The name is cleaned, and the extension is what the bytes are.
    const struct
    {
        QString suggested;
        QString saved;
    } hostile[] = {
        { "x.pdf:evil", "x.pdf_evil.pdf" },
        { "y.pdf:evil.exe", "y.pdf_evil.pdf" },
        { "x.\\..\\..\\evil", "evil.pdf" },
        { "laudo.pdf   ", "laudo.pdf" },
        { "notas.txt", "notas.pdf" },
        { "lista.csv", "lista.pdf" },
    };
    for (const auto& c : hostile) {
        const SavedDownload saved = waitForTask(actions.saveAndOpen("%PDF", c.suggested));
        EXPECT_EQ(QFileInfo(saved.path).fileName(), c.saved) << c.suggested.toStdString();
        EXPECT_EQ(QFileInfo(saved.path).absolutePath(), QFileInfo(folder("Downloads")).absoluteFilePath());
        EXPECT_EQ(opener.opened.last(), QUrl::fromLocalFile(saved.path)) << "opened as the PDF it is";
    }
}

// A refusal by the desktop is no failed save: the task succeeds and the reason travels in
// openFailure.
TEST_F(PdfFileActionsTest, AFileNoReaderOpensIsStillSavedAndSaid)
{
    opener.accepts = false;
    const SavedDownload saved = waitForTask(actions.saveAndOpen("a;b", "pacientes.csv"));
    EXPECT_EQ(readFile(saved.path), "a;b");
    EXPECT_EQ(saved.openFailure, QString::fromUtf16(pdf_texts::noReader));
}

TEST_F(PdfFileActionsTest, UnwritableDownloadsFallsBackToDocuments)
{
    QFile blocker(folder("Downloads"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    const SavedDownload saved = waitForTask(actions.saveAndOpen("%PDF", "laudo.pdf"));
    EXPECT_EQ(saved.path, QDir(folder("Documentos")).filePath("laudo.pdf"));

    // A desktop that names no Downloads folder: not the working folder, the documents folder.
    const DownloadsFolder none { QString() };
    // Shares the documents folder with the first save, which is why the second file becomes "laudo
    // (2).pdf".
    PdfFileActions withoutDownloads { folder("tmp"), none, folder("Documentos"), opener };
    const SavedDownload second = waitForTask(withoutDownloads.saveAndOpen("%PDF", "laudo.pdf"));
    EXPECT_EQ(second.path, QDir(folder("Documentos")).filePath("laudo (2).pdf"));
    // A file name joined to an empty folder would resolve against the working folder.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("laudo.pdf")));
}

TEST_F(PdfFileActionsTest, PreviewAndPrintFilesStayInTheOwnFolder)
{
    const QString preview = actions.createPreviewFile("%PDF-1");
    const QString second = actions.createPreviewFile("%PDF-2");
    EXPECT_EQ(QFileInfo(preview).fileName(), "oravela-previa.pdf");
    EXPECT_EQ(QFileInfo(second).fileName(), "oravela-previa (2).pdf");

    QFile outside(folder("alheio.pdf"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    // Removal ignores a path outside the own folder and an empty one; just the preview goes.
    actions.removePreviewFile(outside.fileName());
    actions.removePreviewFile(QString());
    actions.removePreviewFile(preview);
    EXPECT_TRUE(outside.exists());
    EXPECT_FALSE(QFileInfo::exists(preview));

    // Only files this program wrote are handed to the desktop as local files.
    EXPECT_EQ(
        messageFromError(errorOf(actions.openLocalFile(outside.fileName()))), QString::fromUtf16(pdf_texts::noReader));
    waitForTask(actions.openLocalFile(second));
    // A single entry shows that the outside path was refused before it got to the opener.
    EXPECT_EQ(opener.opened, (QList<QUrl> { QUrl::fromLocalFile(second) }));
}

TEST_F(PdfFileActionsTest, PrintFilesGoWhenNotHandedOverOrAtExit)
{
    // Declared outside the block so that the path can be checked after local is destroyed.
    QString printed;
    {
        PdfFileActions local { folder("tmp2"), downloads, folder("Documentos"), opener };
        waitForTask(local.printPdfBytes("%PDF"));
        // value(0) gives an empty URL when nothing was handed over, so the test fails instead of
        // crashing.
        printed = opener.opened.value(0).toLocalFile();
        EXPECT_EQ(QFileInfo(printed).fileName(), "oravela-impressao.pdf");
        EXPECT_TRUE(QFileInfo::exists(printed));

        opener.accepts = false;
        EXPECT_EQ(messageFromError(errorOf(local.printPdfBytes("%PDF"))), QString::fromUtf16(pdf_texts::noReader));
        // The second print file was written, refused and removed again; the first stays, as a
        // program may still be reading it.
        EXPECT_EQ(QDir(folder("tmp2")).entryList(QDir::Files), QStringList { "oravela-impressao.pdf" });
    }
    // Destroying the actions object deletes the print files it had handed over.
    EXPECT_FALSE(QFileInfo::exists(printed));
}

TEST_F(PdfFileActionsTest, RemoteDocumentsOpenOnlyOverHttps)
{
    EXPECT_EQ(messageFromError(errorOf(actions.openRemoteFile("http://files.example/a.pdf"))),
        QString::fromUtf16(pdf_texts::badAddress));
    EXPECT_EQ(messageFromError(errorOf(actions.openRemoteFile("nada"))), QString::fromUtf16(pdf_texts::badAddress));
    EXPECT_TRUE(opener.opened.isEmpty());
    // The query is part of the address and doesn't stop it from opening.
    waitForTask(actions.openRemoteFile("https://files.example/a.pdf?sig=1"));
    EXPECT_EQ(opener.opened.size(), 1);
    opener.accepts = false;
    EXPECT_EQ(messageFromError(errorOf(actions.openRemoteFile("https://files.example/a.pdf"))),
        QString::fromUtf16(pdf_texts::notOpened));
}

} // namespace oravela::tests
