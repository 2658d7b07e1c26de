// A file name suggested by the service is made safe before a file is saved under it.

#include "core/storage/saved_file_name.h"

#include <gtest/gtest.h>

using namespace oravela;

// Forbidden characters become underscores one for one: the three in *?<  and the three in >|" each
// give three. Leading dots go as well as trailing ones, which turns .bashrc into bashrc. A refused
// extension loses its dot to an underscore, so evil.dll ends as evil_dll and has no extension
// left.
TEST(SavedFileName, ServiceNamesCannotLeaveTheFolderOrHideAnything)
{
    struct Case
    {
        const char* what;
        QString suggested;
        // Left empty, the suggested name keeps its own ending if that is allowed. Otherwise the
        // ending replaces a known one, as .pdf does .csv, but is appended after .2026, which is
        // not taken for a file type.
        QString extension;
        QString expected;
    };
    // The row with a NUL needs QStringLiteral, which takes the whole literal; a conversion from
    // const char* would stop at the NUL and drop the rest of the name.
    const Case cases[] = {
        { "an ordinary name stays", "Relatório março.csv", "", "Relatório março.csv" },
        { "a POSIX path keeps its last part", "../../home/ana/.bashrc", "", "bashrc" },
        { "a Windows path keeps its last part", "..\\..\\Windows\\System32\\evil.dll", "", "evil_dll" },
        { "reserved characters are replaced", "nota:fiscal*?<1>|\".pdf", "", "nota_fiscal___1___.pdf" },
        { "control characters are replaced", QStringLiteral("a\nb\tc\u0000d.txt"), "", "a_b_c_d.txt" },
        { "invisible direction marks are replaced", QStringLiteral("fdp.\u202Etxt.exe"), "", "fdp._txt_exe" },
        { "trailing dots and spaces go", "nota.pdf. . ", "", "nota.pdf" },
        { "a device name of Windows is defused", "CON.csv", "", "_CON.csv" },
        { "only dots is nothing", "..", "", "arquivo" },
        { "empty is the fallback", "", ".csv", "arquivo.csv" },
        { "an export takes its extension in place of a program's", "ponto.exe", ".csv", "ponto.csv" },
        { "and in place of another saved type's", "relatorio.csv", ".pdf", "relatorio.pdf" },
        { "a dotted name keeps its parts", "relatorio 12.2026", ".pdf", "relatorio 12.2026.pdf" },
        { "a program's extension is never added", "ponto", ".exe", "ponto" },
        { "nor left at the end", "atalho.LNK", "", "atalho_LNK" },
        { "a shortcut to a page", "x.url", "", "x_url" },
        { "the folder settings", "desktop.ini", "", "desktop_ini" },
        { "the extension is not doubled", "ponto.CSV", ".csv", "ponto.CSV" },
        { "an extension with a stream name is no extension", "x.pdf:evil", ".pdf:evil", "x.pdf_evil" },
        { "an extension with a path is no extension", "x.\\..\\..\\evil", ".\\..\\..\\evil", "evil" },
        { "blanks after the extension go", "x.pdf  ", ".pdf  ", "x.pdf" },
        { "a direction mark after the extension goes", QStringLiteral("x.pdf\u200F"), QStringLiteral(".pdf\u200F"),
            "x.pdf_.pdf" },
        { "a device name followed by blanks", "nul   .txt", "", "_nul   .txt" },
        { "a device name with a superscript digit", QStringLiteral("COM\u00B2.csv"), "",
            QStringLiteral("_COM\u00B2.csv") },
        { "the console input", "CONIN$", "", "_CONIN$" },
        { "the console output", "conout$.txt", "", "_conout$.txt" },
        { "the clock", "CLOCK$.pdf", "", "_CLOCK$.pdf" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(safeSavedFileName(c.suggested, QStringLiteral("arquivo"), c.extension).toStdString(),
            c.expected.toStdString());
    }
}

TEST(SavedFileName, ANameIsSafeAsItIsOnlyWhenCleaningKeepsIt)
{
    // The longest name accepted has 120 UTF-16 units, so 121 letters fail on length alone. A
    // trailing blank fails too, since cleaning would remove it.
    const struct
    {
        QString name;
        bool safe;
    } cases[] = {
        { "app-1.2.0-full.nupkg", true },
        { "Relatório.pdf", true },
        { ".", false },
        { "", false },
        { "a#b.pdf", false },
        { "a%2Fb.pdf", false },
        { "CON", false },
        { "a ", false },
        { QString(121, u'a'), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSafeFileName(c.name), c.safe) << c.name.toStdString();
}

TEST(SavedFileName, LongNamesAreCutKeepingTheExtension)
{
    // 304 units go in and 120 come out: the cut falls on the stem, leaving 116 letters before the
    // four units of the extension.
    const QString name = safeSavedFileName(QString(300, u'a') + QStringLiteral(".pdf"), QStringLiteral("x"));
    EXPECT_EQ(name.size(), 120);
    EXPECT_TRUE(name.endsWith(QStringLiteral(".pdf")));

    // A cut never splits a character made of two UTF-16 units.
    const QString emoji = QStringLiteral("\U0001F600");
    // The stem has room for 116 units, and 115 letters leave just one for an emoji that needs two.
    // The unit at size - 5 is the last before ".pdf"; a high surrogate there would be half an
    // emoji.
    const QString cut = safeSavedFileName(QString(115, u'a') + emoji + emoji + QStringLiteral(".pdf"), "x");
    EXPECT_FALSE(cut.at(cut.size() - 5).isHighSurrogate());
}
