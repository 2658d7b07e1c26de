// The kit every term and contract editor shares: the fixed variables and where a pick lands, the signature
// pill, the editor of a stored content, and the font-size dialog with its 6 to 96 pt sizes.

#include "core/rich_text/rich_text_content.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "features/documents/term_editor_kit.h"
#include "features/documents/widgets/term_font_size_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The text goes in as "body" with no "body_delta", so the controller is built along the fallback
// that AStoredContentOpensFromItsDeltaElseItsBody checks. The document gains a closing newline:
// "Ana Souza" reads back as "Ana Souza\n".
std::unique_ptr<RichTextController> controllerWith(const QString& text)
{
    return termControllerFromContent(QJsonObject { { "body", text } });
}

// The menu entry of the group with this label, as the user reaches it.
QAction* variableEntry(TermVariableMenu& menu, const QString& group, const QString& label)
{
    for (QAction* groupAction : menu.menu()->actions()) {
        // Labels are compared exactly, case included. An action without a submenu is passed over,
        // because there would be no entries to read from it.
        if (groupAction->text() != group || !groupAction->menu())
            continue;
        for (QAction* entry : groupAction->menu()->actions()) {
            if (entry->text() == label)
                return entry;
        }
    }
    return nullptr;
}

} // namespace

TEST(TermDocumentVariables, FiveGroupsOfThirtyOneVariablesWithDistinctTokens)
{
    const QList<TermDocumentVariableGroup>& groups = termDocumentVariableGroups();
    QStringList labels;
    QList<int> sizes;
    // A set drops repeats, so its size reaches 31, the sum 9 + 8 + 8 + 5 + 1, only when no two
    // variables share a token.
    QSet<QString> tokens;
    for (const TermDocumentVariableGroup& group : groups) {
        labels << group.label;
        sizes << int(group.variables.size());
        for (const TermDocumentVariable& variable : group.variables)
            tokens.insert(variable.token());
    }
    EXPECT_EQ(labels,
        (QStringList { "Dados do Paciente", "Médico responsável", "Dados da Clínica", "Data e Hora", "Assinatura" }));
    EXPECT_EQ(sizes, (QList<int> { 9, 8, 8, 5, 1 }));
    EXPECT_EQ(tokens.size(), 31) << "labels repeat, tokens never";
    EXPECT_TRUE(tokens.contains(QStringLiteral("{{crm_uf_profissional}}")));
    EXPECT_EQ(groups.last().variables.first().token(), u"{{assinatura}}");
}

// "Ana Souza" has 9 characters and "{{cpf_paciente}}" has 16, which gives the expected cursors: 3
// + 16 = 19 at the cursor, 0 + 16 = 16 in place of "Ana S", 5 + 16 = 21 at the base of the
// backward selection, and 9 + 16 = 25 at the end of the text when the selection is -1, -1.
TEST(TermEditorKit, APickGoesAtTheCursorReplacesAForwardSelectionAndKeepsABackwardOne)
{
    const struct
    {
        const char* name;
        TextSelection selection;
        const char* expected;
        int cursorAfter;
    } cases[] = {
        { "cursor mid-word", TextSelection::collapsed(3), "Ana{{cpf_paciente}} Souza", 19 },
        { "forward selection", { 0, 5 }, "{{cpf_paciente}}ouza", 16 },
        { "backward selection", { 5, 0 }, "Ana S{{cpf_paciente}}ouza", 21 },
        { "no selection", { -1, -1 }, "Ana Souza{{cpf_paciente}}", 25 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<RichTextController> controller = controllerWith(QStringLiteral("Ana Souza"));
        controller->setSelection(c.selection);
        TermVariableMenu menu(controller.get());
        QAction* cpf = variableEntry(menu, QStringLiteral("Dados do Paciente"), QStringLiteral("CPF"));
        ASSERT_TRUE(cpf);
        cpf->trigger();
        EXPECT_EQ(controller->plainText(), QString::fromUtf8(c.expected) + u'\n');
        EXPECT_EQ(controller->selection(), TextSelection::collapsed(c.cursorAfter));
    }
}

TEST(TermEditorKit, TheSignaturePillAndTheMenuEntryPutTheSameMark)
{
    std::unique_ptr<RichTextController> byPill = controllerWith(QStringLiteral("Paciente: "));
    std::unique_ptr<RichTextController> byMenu = controllerWith(QStringLiteral("Paciente: "));
    // "Paciente: " has 10 characters, so both cursors stand after the blank and before the closing
    // newline. The two routes must start alike for their texts to be comparable.
    byPill->setSelection(TextSelection::collapsed(10));
    byMenu->setSelection(TextSelection::collapsed(10));
    // The pill gets a function that returns the controller, the menu gets the controller itself;
    // both must still end in the same text. Made without a parent, the pill has to be deleted by
    // the test.
    QPushButton* pill = makeTermSignatureButton([&byPill] { return byPill.get(); });
    EXPECT_EQ(pill->text(), u"Local da assinatura");
    pill->click();
    delete pill;
    TermVariableMenu menu(byMenu.get());
    variableEntry(menu, QStringLiteral("Assinatura"), QStringLiteral("Local da Assinatura"))->trigger();
    EXPECT_EQ(byPill->plainText(), u"Paciente: {{assinatura}}\n");
    EXPECT_EQ(byMenu->plainText(), byPill->plainText());
}

// The body "ignorado" would show up if it won over a valid delta. The delta may be a JSON array or
// the text of one; text that does not parse falls back to the body, and an empty content gives the
// single newline of an empty document.
TEST(TermEditorKit, AStoredContentOpensFromItsDeltaElseItsBody)
{
    const QJsonArray bold { QJsonObject { { "insert", "Olá" }, { "attributes", QJsonObject { { "bold", true } } } },
        QJsonObject { { "insert", "\n" } } };
    const struct
    {
        const char* name;
        QJsonObject content;
        const char* expected;
    } cases[] = {
        { "delta as a list", { { "body_delta", bold }, { "body", "ignorado" } }, "Olá\n" },
        { "delta as JSON text", { { "body_delta", "[{\"insert\":\"Texto\\n\"}]" } }, "Texto\n" },
        { "invalid delta", { { "body_delta", "{não é delta" }, { "body", "Olá" } }, "Olá\n" },
        { "nothing", {}, "\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(termControllerFromContent(c.content)->plainText(), QString::fromUtf8(c.expected));
    }
}

TEST(TermEditorKit, TypedSizesOutside6To96AreRefused)
{
    // An empty field is accepted because it stands for removing the size. The other values sit on
    // both sides of the limits: 6 and 96 pass, 5 and 97 do not.
    const struct
    {
        const char* typed;
        bool accepted;
    } cases[] = { { "", true }, { "6", true }, { "96", true }, { "5", false }, { "97", false }, { "0", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(!TermFontSizeDialog::customSizeError(QString::fromUtf8(c.typed)).has_value(), c.accepted);
    }
}

class TermFontSizeTest : public ScreenTest
{
protected:
    RichTextEditor* editorOver(RichTextController* controller)
    {
        RichTextEditorOptions options;
        // The editor does not exist yet when its options are built, so the button gets a function
        // that reads m_editor at the time it is called. The pointer's value at this point would
        // still be null.
        options.extraToolbarButtons = { termFontSizeButton([this] { return m_editor.data(); }) };
        m_editor = show(new RichTextEditor(controller, options));
        return m_editor;
    }

    // Runs the toolbar button's action without a mouse press and waits for the dialog to show. On
    // a time-out it records a failure and returns null, so callers assert the pointer before using
    // it.
    TermFontSizeDialog* openDialog()
    {
        m_editor->options().extraToolbarButtons.first().action();
        TermFontSizeDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<TermFontSizeDialog>()) != nullptr; }));
        return dialog;
    }

    // Reads the first operation of the delta, which covers the first letter. A missing key gives
    // an undefined value all along the chain, so a text without a size comes back as undefined and
    // not as an empty string.
    static QJsonValue sizeOfFirstLetter(const RichTextController& controller)
    {
        return controller.document().toJson().first().toObject().value(u"attributes").toObject().value(u"size");
    }

    QPointer<RichTextEditor> m_editor;
};

// The two pills have fully round ends: 10 px in along the top edge is still outside the round end, where a
// plain outlined button already draws its border.
TEST_F(TermFontSizeTest, TheToolbarPillsHaveRoundEnds)
{
    session();
    std::unique_ptr<RichTextController> controller = controllerWith(QStringLiteral("Cláusula"));
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    QPushButton* pill = makeTermSignatureButton([&controller] { return controller.get(); });
    line->addWidget(new TermVariableMenu(controller.get()));
    line->addWidget(pill);
    show(row);
    settleLayouts();
    grabToPng(row, "term_editor_pills");
    const QImage look = pill->grab().toImage();
    EXPECT_NE(look.pixelColor(10, 0), look.pixelColor(look.width() / 2, 0));
}

TEST_F(TermFontSizeTest, AChipSetsItsSizeAnEmptyFieldRemovesItAndCancelLeavesIt)
{
    session();
    std::unique_ptr<RichTextController> controller = controllerWith(QStringLiteral("Cláusula"));
    editorOver(controller.get());
    controller->setSelection({ 0, 8 });

    TermFontSizeDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    grabToPng(dialog, "term_font_size");
    // The presets are ten of the kit's chips, not outlined buttons.
    const QList<AppActionChip*> chips = dialog->findChildren<AppActionChip*>();
    ASSERT_EQ(chips.size(), 10);
    EXPECT_EQ(chips.first()->text(), u"10");
    EXPECT_EQ(chips.last()->text(), u"32");
    click(dialog, QStringLiteral("24"));
    ASSERT_TRUE(waitUntil([&] { return sizeOfFirstLetter(*controller) == QJsonValue("24"); }));
    QTextCursor shown(m_editor->textEdit()->document());
    // charFormat() describes the character before the cursor, so position 1 reads the first
    // letter.
    shown.setPosition(1);
    EXPECT_EQ(shown.charFormat().fontPointSize(), 24.0) << "the editor shows the size in points";

    dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->customField()->text(), u"24") << "the field starts at the selection's size";
    // 120 is above the limit of 96, so "Aplicar" shows the error and keeps the dialog open. The
    // cancel that follows must leave the stored 24 untouched.
    retype(dialog->customField(), QStringLiteral("120"));
    click(dialog, QStringLiteral("Aplicar"));
    EXPECT_EQ(fieldFrameOf(dialog->customField())->errorText(), u"Use um tamanho de 6 a 96 pt.");
    EXPECT_TRUE(dialog->isVisible());
    click(dialog, QStringLiteral("Cancelar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<TermFontSizeDialog>(); }));
    EXPECT_EQ(sizeOfFirstLetter(*controller), QJsonValue("24"));

    dialog = openDialog();
    ASSERT_TRUE(dialog);
    retype(dialog->customField(), QString());
    click(dialog, QStringLiteral("Aplicar"));
    ASSERT_TRUE(waitUntil([&] { return sizeOfFirstLetter(*controller).isUndefined(); }))
        << "an empty size removes it, as Remover does";
}
