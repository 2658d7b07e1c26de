// The CID-10 table: reading it, searching it by code or words, the text put in the document, and the
// search dialog and button as a user meets them.

#include "core/rich_text/rich_text_controller.h"
#include "core/state/provider_scope.h"
#include "features/documents/cid10_insert_button.h"
#include "features/documents/models/cid10_catalog.h"
#include "features/documents/widgets/cid10_search_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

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
    EXPECT_EQ(cid10Codes(entries), (QStringList { "A09", "J06.9", "J32.9", "J01.9", "M54.5", "R51", "K29.7" }));
    EXPECT_EQ(entries.at(5).description, QStringLiteral("Cefaléia\tcom tab")) << "further tabs belong to the text";
}

TEST(Cid10Catalog, SearchesCodesFirstThenDescriptions)
{
    const Cid10Entries catalogue = Cid10Catalog::parse(cid10Sample);
    const struct
    {
        const char* query;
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
        EXPECT_EQ(cid10Codes(Cid10Catalog::search(catalogue, QString::fromUtf8(c.query))), c.codes);
    }
}

TEST(Cid10Catalog, KeepsAtMostSixtyResults)
{
    QString text;
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("B%1\tDoença %1\n").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(Cid10Catalog::search(Cid10Catalog::parse(text), QStringLiteral("doenca")).size(), 60);
}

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

TEST(Cid10Catalog, InsertsAtTheCursorOrReplacesTheSelection)
{
    const struct
    {
        const char* name;
        const char* document;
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
    ASSERT_EQ(controller.document().ops().size(), 2);
    EXPECT_EQ(controller.document().ops().first().attributes().value(u"bold"), true);
    EXPECT_EQ(controller.selection(), TextSelection::collapsed(13 + 22));
}

namespace {

class Cid10DialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1024, 700);
    }

    void useTable(const QString& text)
    {
        const QString path = folder.filePath(QStringLiteral("cid10.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        scope().overrideWith(
            cid10CatalogProvider, [path](ProviderScope&) { return std::make_unique<Cid10Catalog>(path); });
    }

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
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<Cid10SearchDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !dialog->message().isEmpty(); }));
    EXPECT_TRUE(dialog->message().startsWith(u"Digite o código (ex.: M54.5)"));
    type(dialog->searchField(), QStringLiteral("zzz"));
    EXPECT_EQ(
        dialog->message(), QStringLiteral("Nenhum CID com \"zzz\". Tente outra palavra ou só o começo do código."));
    retype(dialog->searchField(), QStringLiteral("sinusite"));
    ASSERT_EQ(dialog->results()->count(), 2);
    grabToPng(dialog, "cid10_search");
    const QRect second = dialog->results()->visualItemRect(dialog->results()->item(1));
    QTest::mouseClick(dialog->results()->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_TRUE(waitUntil([&] { return controller.plainText().contains(u"J01.9"); }));
    EXPECT_EQ(controller.plainText(), QStringLiteral("Paciente com CID-10: J01.9 – Sinusite aguda não especificada\n"));
}

TEST_F(Cid10DialogTest, ATableThatDoesNotOpenSaysSoAndIsReadAgainNextTime)
{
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
    ASSERT_TRUE(waitUntil([] { return visibleDialog<Cid10SearchDialog>() == nullptr; }));
    button->click();
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<Cid10SearchDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !dialog->message().isEmpty(); }));
    EXPECT_TRUE(dialog->message().startsWith(u"Digite o código"));
    dialog->reject();
}

TEST(Cid10ShippedTable, EveryLineOfTheAssetIsAnEntry)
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
    EXPECT_EQ(entries.size(), dataLines);
    EXPECT_FALSE(entries.isEmpty());
    EXPECT_EQ(Cid10Catalog::search(entries, QStringLiteral("a00")).first(),
        (Cid10Entry { QStringLiteral("A00"), QStringLiteral("Cólera") }));
    EXPECT_FALSE(Cid10Catalog::search(entries, QStringLiteral("diabetes")).isEmpty());
}
