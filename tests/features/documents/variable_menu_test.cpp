// The variable panel and its two buttons: the rows and their examples, the search, where the panel opens,
// and where the picked placeholder lands in a document or a text field.

#include "core/rich_text/rich_text_controller.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/elided_label.h"
#include "features/documents/document_variable_menu.h"
#include "features/documents/models/variable_panel_rows.h"
#include "features/documents/widgets/variable_panel.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The sample leaves out RG, so that row has no data. Its first value spans two lines to show how a
// line break is joined, and "São José" lets a search without accents be tried. A value changed or
// a key added here alters the rows the tests below expect.
const VariableValues variableSample {
    { "identificacao_paciente", "Ana Souza\nCPF 123.456.789-00" },
    { "nome_paciente", "Ana Souza" },
    { "cpf_paciente", "123.456.789-00" },
    { "cpf_medico", "987.654.321-00" },
    { "cidade_clinica", "São José" },
    { "nome_clinica", "Clínica Sorriso" },
};

QStringList variableRowLabels(const QList<VariablePanelRow>& rows)
{
    QStringList labels;
    for (const VariablePanelRow& row : rows)
        labels.append(row.group + u'/' + row.label);
    return labels;
}

} // namespace

TEST(VariablePanelRows, SearchesLabelsThenExamplesButNeverKeys)
{
    // The group index passed is 0, the patient's, yet "cpf" also lists a row of "Profissional": a
    // search reaches the other groups too. "sao jose" finds the city through its example "São
    // José" without case or accents, while "nome_paciente" is a key and finds nothing.
    const struct
    {
        const char* query;
        QStringList rows;
    } cases[] = {
        { "cpf", { "Paciente/Nome, CPF, RG, nascimento e endereço", "Paciente/CPF", "Profissional/CPF" } },
        { "sao jose", { "Clínica/Cidade da clínica" } },
        { "nome_paciente", {} },
        { "clinica",
            { "Clínica/Nome da clínica", "Clínica/Telefone da clínica", "Clínica/E-mail da clínica",
                "Clínica/Endereço da clínica", "Clínica/Cidade da clínica" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(variableRowLabels(variable_panel::rows(QString::fromUtf8(c.query), 0, variableSample, true)), c.rows);
    }
}

TEST(VariablePanelRows, ExamplesAndUnavailableRows)
{
    const QList<VariablePanelRow> patient = variable_panel::rows({}, 0, variableSample, true);
    ASSERT_EQ(patient.size(), 11);
    // The value's line break becomes " · ", which keeps the example on one line.
    EXPECT_EQ(patient.at(0).example, QStringLiteral("Ana Souza · CPF 123.456.789-00"));
    EXPECT_TRUE(patient.at(4).unavailable) << "RG has no data";
    // The combined row, the first of its group, also has RG in its label and does have a value, so
    // it is the one "rg" offers. The RG row itself has no data and cannot be picked.
    EXPECT_EQ(variable_panel::firstAvailableKey(variable_panel::rows(QStringLiteral("rg"), 0, variableSample, true)),
        QStringLiteral("identificacao_paciente"));
    // With the last argument false, the missing RG value no longer marks its row. The rows without
    // values below show the other way to the same result: no sample at all marks nothing, even
    // with true.
    EXPECT_FALSE(variable_panel::rows({}, 0, variableSample, false).at(4).unavailable);
    const QList<VariablePanelRow> noValues = variable_panel::rows({}, 4, std::nullopt, true);
    ASSERT_EQ(noValues.size(), 5);
    EXPECT_TRUE(std::none_of(noValues.cbegin(), noValues.cend(),
        [](const VariablePanelRow& r) { return r.unavailable || !r.example.isEmpty(); }));
}

TEST(VariablePanelRows, OpensBelowOrAboveAndStaysInTheWindow)
{
    // The gap to the button is 4 px and the margin to the window's edge 8 px. Below: 50 + 32 + 4 =
    // 86. Above: the content of 600 is held to 480, and 640 - 4 - 480 = 156. Near the right edge:
    // 1024 - 8 - 440 = 576. In the 300 px window the width shrinks to 300 - 2 * 8 = 284.
    const struct
    {
        const char* name;
        QSize window;
        QRect button;
        int content;
        QRect panel;
    } cases[] = {
        { "below a button near the top", { 1024, 700 }, { 100, 50, 120, 32 }, 300, { 100, 86, 440, 300 } },
        { "above a button near the bottom", { 1024, 700 }, { 100, 640, 120, 32 }, 600, { 100, 156, 440, 480 } },
        { "moved left near the right edge", { 1024, 700 }, { 900, 50, 120, 32 }, 300, { 576, 86, 440, 300 } },
        { "narrow window", { 300, 700 }, { 10, 50, 120, 32 }, 300, { 8, 86, 284, 300 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(variable_panel::geometry(c.window, c.button, c.content), c.panel);
    }
}

TEST(VariableInsertion, PlacesThePlaceholderByTheSelection)
{
    // "Olá mundo" has 9 characters and "{{nome_paciente}}" has 17, so an insertion at 4 ends at 21
    // and one at 9 ends at 26. A backward selection inserts at its base, 9, and leaves the
    // selected text alone.
    const struct
    {
        const char* name;
        TextSelection selection;
        const char* result;
        TextSelection after;
    } cases[] = {
        { "no cursor: at the end", { -1, -1 }, "Olá mundo{{nome_paciente}}\n", TextSelection::collapsed(26) },
        { "at the cursor", TextSelection::collapsed(4), "Olá {{nome_paciente}}mundo\n", TextSelection::collapsed(21) },
        { "a forward selection is replaced", { 4, 9 }, "Olá {{nome_paciente}}\n", TextSelection::collapsed(21) },
        { "a backward selection keeps its text", { 9, 4 }, "Olá mundo{{nome_paciente}}\n",
            TextSelection::collapsed(26) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Delta document;
        document.insert(QStringLiteral("Olá mundo\n"));
        RichTextController controller(document);
        controller.setSelection(c.selection);
        DocumentVariableMenu::insertInto(controller, QStringLiteral("nome_paciente"));
        EXPECT_EQ(controller.plainText(), QString::fromUtf8(c.result));
        EXPECT_EQ(controller.selection(), c.after);
    }
}

namespace {

// A fixed window size keeps the panel's geometry the same from run to run, and 700 px of height
// leave room for the 480 px panel checked below.
class VariableMenuTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1024, 700);
    }
};

} // namespace

TEST_F(VariableMenuTest, PicksARowAndTheTextFieldGetsIt)
{
    auto* host = show(new QWidget);
    auto* field = new QPlainTextEdit(QStringLiteral("Olá, querida"), host);
    field->setGeometry(0, 0, 300, 50);
    auto* button = new TextVariableButton(field, variableSample, QStringLiteral("Inserir Variável"), host);
    button->move(20, 60);
    button->show();
    // The user puts the cursor after "Olá".
    field->setFocus();
    // Ctrl+Home goes to the start wherever the cursor was; three steps to the right then pass the
    // three letters of "Olá".
    QTest::keyClick(field, Qt::Key_Home, Qt::ControlModifier);
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(field, Qt::Key_Right);
    button->click();
    VariablePanel* panel = nullptr;
    // The panel is looked up from the window, because it is not a child of the host or of the
    // button that opened it.
    ASSERT_TRUE(waitUntil([&] { return (panel = host->window()->findChild<VariablePanel*>()) && panel->isVisible(); }));
    EXPECT_EQ(panel->list()->count(), 11) << "opens on Paciente";
    // Eleven rows fill the most the panel may take; a search that finds few rows makes it as short as they are,
    // still hanging from the button.
    EXPECT_EQ(panel->height(), 480);
    const int top = panel->y();
    type(panel->searchField(), QStringLiteral("rg"));
    grabToPng(panel, "variable_panel_search");
    EXPECT_LT(panel->height(), 300);
    EXPECT_EQ(panel->y(), top);
    // Adds up the drawn heights of the listed rows, so the check holds for whatever number of rows
    // the search finds and however tall they are.
    int listed = 0;
    for (int row = 0; row < panel->list()->count(); ++row)
        listed += panel->list()->visualItemRect(panel->list()->item(row)).height();
    EXPECT_GE(panel->list()->viewport()->height(), listed) << "every found row shows without scrolling";
    // "RG" has no data and is skipped: Enter takes the first row that can be picked.
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return field->toPlainText() != u"Olá, querida"; }));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("Olá{{identificacao_paciente}}, querida"));
    // The cursor stood at 3 and the placeholder has 26 characters, so it ends at 29, right before
    // the comma.
    EXPECT_EQ(field->textCursor().position(), 29);
}

// An example takes the row's whole width and is cut with "…" only where the row ends.
TEST_F(VariableMenuTest, ExamplesUseTheRowsWidthBeforeTheyAreCut)
{
    const QString fitting = QStringLiteral("Rua das Acácias Floridas do Campo Belo, 1234, ap. 5");
    const QString endless = QStringLiteral("Avenida Presidente Juscelino Kubitschek de Oliveira, 12345, bloco B, "
                                           "sala 1203, Vila Nova Conceição, São Paulo");
    // The shared sample is copied, so the two long texts stay within this test. The keys just
    // decide which rows carry them; a street under email_paciente serves well, since what counts
    // is its width.
    VariableValues values = variableSample;
    values.insert(QStringLiteral("endereco_completo"), endless);
    values.insert(QStringLiteral("email_paciente"), fitting);
    auto* host = show(new QWidget);
    auto* field = new QPlainTextEdit(host);
    auto* button = new TextVariableButton(field, values, QStringLiteral("Inserir Variável"), host);
    button->move(20, 60);
    button->show();
    button->click();
    VariablePanel* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (panel = host->window()->findChild<VariablePanel*>()) && panel->isVisible(); }));
    EXPECT_EQ(panel->width(), 440);
    const auto exampleShowing = [panel](const QString& text) -> ElidedLabel* {
        for (auto* label : panel->findChildren<ElidedLabel*>(QStringLiteral("variableExample")))
            if (label->text() == text)
                return label;
        return nullptr;
    };
    ElidedLabel* whole = nullptr;
    ElidedLabel* cut = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (whole = exampleShowing(fitting)) && (cut = exampleShowing(endless)); }));
    ASSERT_GT(whole->fontMetrics().horizontalAdvance(fitting), 300) << "wider than the old fixed cut";
    // Both right edges are mapped into the panel's coordinates. A label and the list's viewport
    // have different parents, so their own x values could not be compared.
    const int listRight = panel->list()->viewport()->mapTo(panel, QPoint(panel->list()->viewport()->width(), 0)).x();
    for (ElidedLabel* label : { whole, cut }) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_LE(label->mapTo(panel, QPoint(label->width(), 0)).x(), listRight) << "stays inside its row";
    }
    EXPECT_TRUE(whole->toolTip().isEmpty()) << "shown whole";
    EXPECT_EQ(cut->toolTip(), endless) << "cut, the whole text on hover";
    grabToPng(panel, "variable_panel_examples");
}

TEST_F(VariableMenuTest, TheDocumentMenuInsertsAnAnsweredPick)
{
    Delta document;
    document.insert(QStringLiteral("Prezado(a) \n"));
    RichTextController controller(document);
    controller.setSelection(TextSelection::collapsed(11));
    auto* menu = show(new DocumentVariableMenu(&controller, std::nullopt, false));
    // The answer is queued before the click, so the pick ends with "primeiro_nome" without a row
    // being pressed. "Prezado(a) " has 11 characters, which puts the cursor after the blank.
    answers().answerNext(VariablePanel::dialogKey, QVariant(QStringLiteral("primeiro_nome")));
    menu->click();
    ASSERT_TRUE(waitUntil([&] { return controller.plainText().contains(u"{{"); }));
    EXPECT_EQ(controller.plainText(), QStringLiteral("Prezado(a) {{primeiro_nome}}\n"));
    answers().answerNext(VariablePanel::dialogKey, std::nullopt);
    menu->click();
    // Nothing may arrive here, so the wait is meant to run out; 200 ms bound the time that costs.
    EXPECT_FALSE(waitUntil([&] { return controller.plainText().count(u"{{") > 1; }, std::chrono::milliseconds(200)));
}

TEST_F(VariableMenuTest, APanelDestroyedBeforeAPickAnswersNothing)
{
    // Its window going away takes the panel along without a hide of its own: the pick still ends.
    auto* host = show(new QWidget);
    auto* button = new QPushButton(QStringLiteral("Inserir Variável"), host);
    button->show();
    // The task is held and not awaited, so the test goes on while the pick is pending and can
    // delete the panel under it.
    QCoro::Task<std::optional<QString>> picking = VariablePanel::pick(button, variableSample, false);
    VariablePanel* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (panel = host->window()->findChild<VariablePanel*>()) && panel->isVisible(); }));
    delete panel;
    EXPECT_EQ(waitForTask(std::move(picking)), std::nullopt);
}
