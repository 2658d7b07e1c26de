// Inserting a variable from the menus of the concierge's and the documents' variable buttons: at the
// cursor, over a selection, or at the end of a field nobody clicked into.

#include "core/widgets/buttons/contract_variable_button.h"
#include "features/concierge/concierge_variable_button.h"

#include "screen_fixture.h"
#include "widget_driver.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace oravela;
using namespace oravela::tests;

namespace {

class VariableButtonsTest : public ScreenTest
{
};

// One field, one insertion. Positions count characters from 0, and cursorAfter is where the
// inserted token ends.
struct InsertionCase
{
    const char* name;
    QString text;
    // Where the user put the cursor (-1: never clicked into the field), and how much is selected after it.
    int cursor;
    // Ignored when cursor is -1, since the whole placing of the cursor is then skipped.
    int selected;
    QString expected;
    int cursorAfter;
};

} // namespace

TEST_F(VariableButtonsTest, TheTokenGoesAtTheCursorOverTheSelectionOrAtTheEnd)
{
    // 15 characters long: inserted at 4 it leaves the cursor at 19, inserted at 3 at 18.
    const QString token = QStringLiteral("{primeiro_nome}");
    // In the last case the selection runs from 4 to 9, exactly "Maria", so the exclamation mark
    // stays behind the token.
    const QList<InsertionCase> cases {
        { "never clicked", QStringLiteral("Olá "), -1, 0, QStringLiteral("Olá {primeiro_nome}"), 19 },
        { "empty field", QString(), -1, 0, token, 15 },
        { "caret before a comma", QStringLiteral("Olá, tudo bem"), 3, 0, QStringLiteral("Olá{primeiro_nome}, tudo bem"),
            18 },
        { "selected word", QStringLiteral("Olá Maria!"), 4, 5, QStringLiteral("Olá {primeiro_nome}!"), 19 },
    };
    for (const InsertionCase& entry : cases) {
        auto* host = show(new QWidget);
        auto* layout = new QVBoxLayout(host);
        auto* field = new QPlainTextEdit(entry.text, host);
        layout->addWidget(field);
        // No variables are handed in, yet "Primeiro nome" is chosen below: the button brings that
        // entry itself.
        auto* button = new ConciergeVariableButton(field, {}, host);
        layout->addWidget(button);
        // An untouched QPlainTextEdit has its cursor at 0. The token expected after "Olá "
        // therefore shows that the button tells a field nobody entered from one whose cursor
        // stands at the start.
        if (entry.cursor >= 0) {
            // Clicked into, then the caret or the selection put where the case says.
            host->window()->activateWindow();
            QApplication::setActiveWindow(host->window());
            // The click goes to the viewport, which receives a text edit's mouse events. It moves
            // the caret itself, so the wanted position is set only afterwards.
            QTest::mouseClick(field->viewport(), Qt::LeftButton);
            QTextCursor cursor = field->textCursor();
            cursor.setPosition(entry.cursor);
            // KeepAnchor leaves the anchor at the first position and so selects the text between;
            // with selected at 0 nothing is selected.
            cursor.setPosition(entry.cursor + entry.selected, QTextCursor::KeepAnchor);
            // textCursor() hands out a copy, so the field changes only when it is set back.
            field->setTextCursor(cursor);
        }
        ASSERT_TRUE(chooseMenuEntry(button, QStringLiteral("Primeiro nome"))) << entry.name;
        EXPECT_EQ(field->toPlainText(), entry.expected) << entry.name;
        EXPECT_EQ(field->textCursor().position(), entry.cursorAfter) << entry.name;
        EXPECT_FALSE(field->textCursor().hasSelection()) << entry.name;
    }
}

TEST_F(VariableButtonsTest, TheMenusListTheirVariablesInOrder)
{
    auto* host = show(new QWidget);
    auto* layout = new QVBoxLayout(host);
    auto* field = new QPlainTextEdit(host);
    layout->addWidget(field);
    auto* concierge = new ConciergeVariableButton(field, conciergeFormVariables(), host);
    layout->addWidget(concierge);
    // Emits what opening the menu would emit, so entries prepared at that moment are there without
    // a popup on screen.
    Q_EMIT concierge->menu()->aboutToShow();
    const QList<QAction*> entries = concierge->menu()->actions();
    // An assertion, because first() and last() need a list that is not empty.
    ASSERT_EQ(entries.size(), 13);
    EXPECT_EQ(entries.first()->text(), u"Link do formulário");
    EXPECT_EQ(entries.last()->text(), u"Atividade");
    EXPECT_EQ(concierge->text(), u"Inserir variável");

    auto* contract = new ContractVariableButton(field,
        { { QStringLiteral("Paciente"), QStringLiteral("{{nome_paciente}}") },
            { QStringLiteral("Paciente"), QStringLiteral("{{cpf_paciente}}") } },
        host);
    layout->addWidget(contract);
    EXPECT_EQ(contract->text(), u"Inserir Variável");
    EXPECT_EQ(contract->toolTip(), u"Inserir variável");
    // Unlike above, aboutToShow was not emitted: these entries exist from construction.
    ASSERT_EQ(contract->menu()->actions().size(), 2) << "equal labels are both listed";
    // Chosen by position, since the label is ambiguous. Getting the second token shows that each
    // entry keeps its own and does not look it up by label.
    contract->menu()->actions().at(1)->trigger();
    EXPECT_EQ(field->toPlainText(), u"{{cpf_paciente}}") << "the record's token as it is, double braces included";
}
