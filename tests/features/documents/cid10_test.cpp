// The CID-10 table: reading it, searching it by code or words, the text put in the document, and the
// search dialog and button as a user meets them.

#include "core/rich_text/rich_text_controller.h"
#include "core/state/provider_scope.h"
#include "features/documents/cid10_insert_button.h"
#include "features/documents/models/cid10_catalog.h"
#include "features/documents/models/cid10_index.h"
#include "features/documents/widgets/cid10_result_model.h"
#include "features/documents/widgets/cid10_search_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Eleven lines, of which seven are entries. The other four are a comment, a blank line, one with
// no tab and one whose tab comes first, so it has no code. J32.9 stands before J01.9 on purpose of
// order checks: a search that sorted by code would swap them.
const QString cid10Sample = QStringLiteral("# tabela de teste\n"
                                           "\n"
                                           "A09\tDiarréia e gastroenterite de origem infecciosa presumível\n"
                                           "J06.9\tInfecção aguda das vias aéreas superiores não especificada\n"
                                           "J32.9\tSinusite crônica não especificada\n"
                                           "J01.9\tSinusite aguda não especificada\n"
                                           "M54.5\tDor lombar baixa\n"
                                           "R51\tCefaléia\tcom tab\n"
                                           "sem tabulação\n"
                                           "\tcomeça com tab\n"
                                           "K29.7\tGastrite aguda, infecção\n");

// Keeps the order of the entries, so one comparison checks both which entries were found and how
// they are ranked.
QStringList cid10Codes(const Cid10Entries& entries)
{
    QStringList codes;
    for (const Cid10Entry& entry : entries)
        codes.append(entry.code);
    return codes;
}

} // namespace

TEST(Cid10Catalog, ReadsCodeTabDescriptionLinesOnly)
{
    const Cid10Entries entries = Cid10Catalog::parse(cid10Sample);
    // The seven codes come back in the order of the lines, not sorted.
    EXPECT_EQ(cid10Codes(entries), (QStringList { "A09", "J06.9", "J32.9", "J01.9", "M54.5", "R51", "K29.7" }));
    // Index 5 is the R51 line. It is cut at its first tab, and the second stays inside the
    // description.
    EXPECT_EQ(entries.at(5).description, QStringLiteral("Cefaléia\tcom tab")) << "further tabs belong to the text";
}

// Each case runs against the same parsed sample and compares the whole list, so an extra hit or a
// changed order fails as well as a missing one. Code queries ignore case, dots and spaces: "j069",
// "J06.9" and "J06 9" all give J06.9. A query longer than the code, such as "J0691", finds
// nothing.
TEST(Cid10Catalog, SearchesCodesFirstThenDescriptions)
{
    const Cid10Entries catalogue = Cid10Catalog::parse(cid10Sample);
    const struct
    {
        const char* query;
        // Hits stand in table order within their group, so "j0" gives J06.9 before J01.9. Words
        // fold case and accents, and every word must occur, in whatever order: "aguda infecção"
        // finds J06.9 and K29.7, but not J01.9, which has "aguda" alone. Blank input gives an
        // empty list, not the whole table.
        QStringList codes;
    } cases[] = {
        { "j069", { "J06.9" } },
        { "J06.9", { "J06.9" } },
        { "J06 9", { "J06.9" } },
        { "j0", { "J06.9", "J01.9" } },
        // One letter counts as a code: codes starting with A, then every description holding an "a".
        { "a", { "A09", "J06.9", "J32.9", "J01.9", "M54.5", "R51", "K29.7" } },
        { "J0691", {} },
        { "sinusite", { "J32.9", "J01.9" } },
        { "SINUSITE AGUDA", { "J01.9" } },
        { "infeccao", { "J06.9", "K29.7" } },
        { "aguda infecção", { "J06.9", "K29.7" } },
        { "cefaleia", { "R51" } },
        { "   ", {} },
        { "xyz", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // The queries are UTF-8 bytes, so they go through fromUtf8 to keep their accents.
        EXPECT_EQ(cid10Codes(Cid10Catalog::search(catalogue, QString::fromUtf8(c.query))), c.codes);
    }
}

// All 100 rows match "doenca", so the size of 60 comes from the limit and not from the query.
TEST(Cid10Catalog, KeepsAtMostSixtyResults)
{
    QString text;
    // QString::arg fills both %1 marks with the same number, padded to two digits: B00 with
    // "Doença 00" up to B99 with "Doença 99". The codes are therefore all different.
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("B%1\tDoença %1\n").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(Cid10Catalog::search(Cid10Catalog::parse(text), QStringLiteral("doenca")).size(), 60);
}

// The prefix is the text before the insertion point. When it already ends in a recognised CID
// label, the label is left out, and a space is added only if the prefix lacks one: "CID-10:" gives
// " J06.9 – IVAS", while "cid " gives "J06.9 – IVAS". "CID 10:", with a space before the number,
// is not recognised and gets the full text.
TEST(Cid10Catalog, AnnouncesTheEntryUnlessTheLineAlreadyDoes)
{
    const Cid10Entry entry { QStringLiteral("J06.9"), QStringLiteral("IVAS") };
    const struct
    {
        const char* prefix;
        const char* text;
    } cases[] = {
        { "Diagnóstico: ", "CID-10: J06.9 – IVAS" },
        { "", "CID-10: J06.9 – IVAS" },
        { "CID-10:", " J06.9 – IVAS" },
        { "cid ", "J06.9 – IVAS" },
        { "Cid10 : ", "J06.9 – IVAS" },
        { "CID 10:", "CID-10: J06.9 – IVAS" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(Cid10Catalog::insertionText(entry, QString::fromUtf8(c.prefix)), QString::fromUtf8(c.text));
    }
}

// Runs the insertion through a real controller, so the offsets must fit each document.
// "Diagnóstico: " is 13 characters long, and "Linha\nCID:" is 10, the line break included.
TEST(Cid10Catalog, InsertsAtTheCursorOrReplacesTheSelection)
{
    const struct
    {
        const char* name;
        const char* document;
        // With no cursor, { -1, -1 }, the text goes before the closing line break, so the document
        // still ends in one. For { 4, 7 } the label is looked for before the start of the
        // selection: "CID " is there, so "dor" is replaced without a second label.
        TextSelection selection;
        const char* result;
    } cases[] = {
        { "no cursor: at the end", "Atesto.\n", { -1, -1 }, "Atesto.CID-10: M54.5 – Dor lombar baixa\n" },
        { "after a colon", "Diagnóstico: \n", TextSelection::collapsed(13),
            "Diagnóstico: CID-10: M54.5 – Dor lombar baixa\n" },
        { "after CID on the second line", "Linha\nCID:\n", TextSelection::collapsed(10),
            "Linha\nCID: M54.5 – Dor lombar baixa\n" },
        { "a selected word is replaced", "CID dor\n", { 4, 7 }, "CID M54.5 – Dor lombar baixa\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Delta document;
        document.insert(QString::fromUtf8(c.document));
        RichTextController controller(document);
        // The selection is set before inserting, because insertInto takes its place from the
        // controller.
        controller.setSelection(c.selection);
        Cid10InsertButton::insertInto(controller, QStringLiteral("M54.5"), QStringLiteral("Dor lombar baixa"));
        EXPECT_EQ(controller.plainText(), QString::fromUtf8(c.result));
    }
}

TEST(Cid10Catalog, TheInsertedTextTakesTheFormattingThere)
{
    Delta document;
    document.insert(QStringLiteral("Diagnóstico: "), QJsonObject { { "bold", true } }).insert(QStringLiteral("\n"));
    RichTextController controller(document);
    controller.setSelection(TextSelection::collapsed(13));
    Cid10InsertButton::insertInto(controller, QStringLiteral("R51"), QStringLiteral("Cefaléia"));
    // Two pieces, the bold run and the plain line break, mean that the new text joined the run
    // before it. Text with other formatting would have made a third.
    ASSERT_EQ(controller.document().ops().size(), 2);
    EXPECT_EQ(controller.document().ops().first().attributes().value(u"bold"), true);
    // The cursor ends after the inserted "CID-10: R51 – Cefaléia": 8 for the label with its space,
    // 3 for the code, 3 for the dash with its spaces and 8 for the word, 22 in all.
    EXPECT_EQ(controller.selection(), TextSelection::collapsed(13 + 22));
}

namespace {

// Gives the dialog tests a window of fixed size and a temporary folder for a table of their own. A
// test that does not override the catalogue provider works with the default one.
class Cid10DialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1024, 700);
    }

    // Call it before the search is opened, so that the catalogue is built for this path. The
    // ASSERT leaves this helper alone, not the test that called it.
    void useTable(const QString& text)
    {
        const QString path = folder.filePath(QStringLiteral("cid10.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        // Closed before the catalogue can read it, so that no bytes are still held in the buffer.
        file.close();
        scope().overrideWith(
            cid10CatalogProvider, [path](ProviderScope&) { return std::make_unique<Cid10Catalog>(path); });
    }

    // A new fixture object is made for each test, so the folder starts empty and is removed with
    // it. The test of the missing table depends on that.
    QTemporaryDir folder;
};

} // namespace

TEST_F(Cid10DialogTest, SearchesAndPutsTheTappedEntryInTheDocument)
{
    useTable(cid10Sample);
    Delta document;
    document.insert(QStringLiteral("Paciente com \n"));
    RichTextController controller(document);
    controller.setSelection(TextSelection::collapsed(13));
    auto* button = show(new Cid10InsertButton(&controller));
    button->click();
    Cid10SearchDialog* dialog = nullptr;
    // The condition also stores the dialog, so the pointer is set once the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<Cid10SearchDialog>()) != nullptr; }));
    // The message is empty until the table has been read or has failed to open, so this wait
    // stands for the end of the loading.
    ASSERT_TRUE(waitUntil([&] { return !dialog->message().isEmpty(); }));
    EXPECT_TRUE(dialog->message().startsWith(u"Digite o código (ex.: M54.5)"));
    type(dialog->searchField(), QStringLiteral("zzz"));
    // There is no wait after typing: the search must have run by the time the key strokes are
    // handled.
    EXPECT_EQ(
        dialog->message(), QStringLiteral("Nenhum CID com \"zzz\". Tente outra palavra ou só o começo do código."));
    retype(dialog->searchField(), QStringLiteral("sinusite"));
    ASSERT_EQ(dialog->results()->model()->rowCount(), 2);
    // Row 1 is J01.9, since J32.9 comes first in the sample.
    const QRect second = dialog->results()->visualRect(dialog->results()->model()->index(1, 0));
    // visualRect is given in the coordinates of the viewport, so the click goes there and not to
    // the list itself.
    QTest::mouseClick(dialog->results()->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_TRUE(waitUntil([&] { return controller.plainText().contains(u"J01.9"); }));
    EXPECT_EQ(controller.plainText(), QStringLiteral("Paciente com CID-10: J01.9 – Sinusite aguda não especificada\n"));
}

TEST_F(Cid10DialogTest, ATableThatDoesNotOpenSaysSoAndIsReadAgainNextTime)
{
    // The path points into the empty folder, so the first reading fails. The same path works once
    // the file is written below, with no new override.
    scope().overrideWith(cid10CatalogProvider, [this](ProviderScope&) {
        return std::make_unique<Cid10Catalog>(folder.filePath(QStringLiteral("cid10.txt")));
    });
    RichTextController controller;
    auto* button = show(new Cid10InsertButton(&controller));
    button->click();
    Cid10SearchDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<Cid10SearchDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !dialog->message().isEmpty(); }));
    EXPECT_EQ(dialog->message(), QStringLiteral("Não deu para abrir a tabela CID-10. Feche e tente de novo."));
    dialog->reject();

    QFile file(folder.filePath(QStringLiteral("cid10.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cid10Sample.toUtf8());
    file.close();
    // The first dialog must be gone before the button is clicked again. Otherwise the next wait
    // could find it still closing, with its old message.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<Cid10SearchDialog>() == nullptr; }));
    button->click();
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<Cid10SearchDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !dialog->message().isEmpty(); }));
    // The usual hint shows that the failed reading was not kept.
    EXPECT_TRUE(dialog->message().startsWith(u"Digite o código"));
    dialog->reject();
}

// Checks the table built into the program as a resource. Lines are counted apart from the parser,
// so a malformed row that the parser skips shows up as a difference between the two counts.
TEST(Cid10ShippedTable, HoldsEveryCategoryAndSubcategoryOnce)
{
    QFile asset(QStringLiteral(":/cid10.txt"));
    ASSERT_TRUE(asset.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(asset.readAll());
    const Cid10Entries entries = Cid10Catalog::parse(text);
    qsizetype dataLines = 0;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            ++dataLines;
    }
    EXPECT_EQ(entries.size(), dataLines) << "every line of the asset is an entry";
    // DATASUS 2008: 2,045 categories and 12,188 four-character subcategories (its subcategory table repeats
    // the 263 categories without subdivisions, which the asset holds once).
    EXPECT_EQ(entries.size(), 14233);
    // A set drops repeats, so its size equals the number of entries only when no code occurs
    // twice.
    QSet<QString> codes;
    for (const Cid10Entry& entry : entries)
        codes.insert(entry.code);
    EXPECT_EQ(codes.size(), entries.size()) << "no code twice";

    // The index is built once from the parsed entries and answers all the searches below.
    const Cid10Index index(entries);
    const struct
    {
        const char* query;
        const char* code;
        const char* description;
    } known[] = {
        { "J06.9", "J06.9", "Infecção aguda das vias aéreas superiores não especificada" },
        { "m545", "M54.5", "Dor lombar baixa" },
        { "F32.0", "F32.0", "Episódio depressivo leve" },
        { "Z00.0", "Z00.0", "Exame médico geral" },
        { "A00", "A00", "Cólera" },
    };
    for (const auto& c : known) {
        SCOPED_TRACE(c.query);
        const Cid10Entries found = index.search(QString::fromUtf8(c.query));
        // first() needs a list that is not empty, so a query without hits stops the test here.
        ASSERT_FALSE(found.isEmpty());
        EXPECT_EQ(found.first(), (Cid10Entry { QString::fromUtf8(c.code), QString::fromUtf8(c.description) }));
    }
    const QStringList sinusitis = cid10Codes(index.search(QStringLiteral("sinusite")));
    // Checks that these codes are among the hits, since other descriptions in the full table may
    // hold the word too.
    for (const char* code : { "J01", "J01.0", "J01.9", "J32", "J32.0", "J32.9" })
        EXPECT_TRUE(sinusitis.contains(QString::fromUtf8(code))) << code;
    EXPECT_EQ(cid10Codes(index.search(QStringLiteral("j06"))).mid(0, 3), (QStringList { "J06", "J06.0", "J06.8" }))
        << "a category comes before its subcategories";
}

// No table is set here, so the dialog reads the default catalogue through the provider.
TEST_F(Cid10DialogTest, TheShippedTableFindsCodesAndWords)
{
    RichTextController controller;
    auto* button = show(new Cid10InsertButton(&controller));
    button->click();
    Cid10SearchDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<Cid10SearchDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !dialog->message().isEmpty(); }));
    QAbstractItemModel* results = dialog->results()->model();
    type(dialog->searchField(), QStringLiteral("J06.9"));
    ASSERT_GE(results->rowCount(), 1);
    EXPECT_EQ(results->index(0, 0).data(Cid10ResultModel::CodeRole).toString(), QStringLiteral("J06.9"));
    retype(dialog->searchField(), QStringLiteral("sinusite"));
    EXPECT_EQ(results->index(0, 0).data(Cid10ResultModel::CodeRole).toString(), QStringLiteral("J01"));
    grabToPng(dialog, "cid10_search");
    resizeWindow(1366, 768);
    grabToPng(dialog, "cid10_search_1366");
    dialog->results()->setCurrentIndex(results->index(1, 0));
    // Enter on the current row is the keyboard's way of choosing, where the earlier test clicks.
    // Row 1 is J01.0, right after its category J01.
    QTest::keyClick(dialog->results(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return controller.plainText().contains(u"J01.0"); }));
    // The controller started without text, so the result is the announcement and the closing line
    // break.
    EXPECT_EQ(controller.plainText(), QStringLiteral("CID-10: J01.0 – Sinusite maxilar aguda\n"));
}
