// The rich-text editor driven as a user drives it: typing, selecting with the keyboard, the toolbars,
// pasting from other programs and between editors, the table dialog; and the preview against the editor.
#include "core/rich_text/document_table_data.h"
#include "core/rich_text/rich_copy_store.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/color/color_picker_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/reliable_selection_area.h"
#include "core/widgets/rich_text/delta_text_document.h"
#include "core/widgets/rich_text/document_table_cell_button.h"
#include "core/widgets/rich_text/document_table_editor.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "core/widgets/rich_text/rich_text_compact_preview.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/rich_text/rich_text_embed_object.h"
#include "core/widgets/rich_text/rich_text_full_screen_editor.h"
#include "core/widgets/rich_text/rich_text_toolbar.h"

#include "../rich_text/rich_text_test_json.h"
#include "chosen_file_picker.h"
#include "kit_test.h"
#include "screenshot.h"
#include "text_drag.h"
#include "wait_for.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {
namespace {

using tests::KitTest;

// Fixture that mounts a rich-text editor on the kit's test page and drives it through real key and
// mouse events, then compares the controller's delta with the expected one. The controller holds
// the document and the selection, and the editor is a view on it, so a test may change either side
// and read the result from the other. Dialog results are queued in answers() before the click that
// needs them. Work that finishes later is awaited with waitUntil, while keystrokes and toolbar
// presses are checked straight away.
class RichTextEditorTest : public KitTest
{
protected:
    // Options are moved into the editor, and layouts are settled before it is returned because the
    // toolbar picks its narrow or wide form from the width it is given. A test may call this
    // several times: the editors then share the page, each with its own controller.
    RichTextEditor* editorOn(RichTextController& controller, RichTextEditorOptions options = {})
    {
        auto* editor = place(new RichTextEditor(&controller, std::move(options)));
        tests::settleLayouts();
        return editor;
    }

    // Keys go to the inner text edit, not to the RichTextEditor around it, since that child is the
    // one that handles typing and shortcuts.
    static void press(RichTextEditor* editor, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(editor->textEdit(), key, modifiers);
    }

    // Runs the toolbar entry at `path`: a button's tooltip, or a menu button's label then its entries.
    static void choose(RichTextEditor* editor, const QStringList& path)
    {
        QToolButton* button = editor->toolbar()->button(path.first());
        // A fatal assertion leaves only this helper, not the calling test. After a wrong label the
        // test goes on and its later document checks fail too, so the first failure printed is the
        // one to read.
        ASSERT_NE(button, nullptr) << path.first().toStdString();
        if (path.size() == 1) {
            button->click();
            return;
        }
        QMenu* menu = button->menu();
        // Starts at 1 because path[0] named the button itself. For { "Opções de parágrafo",
        // "Alinhamento", "Centralizar" }, index 1 finds a submenu and steps into it, then index 2
        // finds a plain entry and triggers it.
        for (qsizetype index = 1; index < path.size(); ++index) {
            QAction* found = nullptr;
            // Entries are matched by their exact visible text, so renaming a menu label breaks the
            // paths used here. If two entries shared a text, the later one would win.
            for (QAction* action : menu->actions()) {
                if (action->text() == path[index])
                    found = action;
            }
            ASSERT_NE(found, nullptr) << path[index].toStdString();
            // An entry with a submenu only moves the walk one level down; triggering is kept for
            // an entry that has none. A path therefore has to end on a leaf, or nothing is run.
            if (found->menu())
                menu = found->menu();
            else
                found->trigger();
        }
    }
};

// Covers the round trip from keystrokes to delta and the grain of the undo history: typed text and
// a format change are separate steps.
TEST_F(RichTextEditorTest, TypingFormattingAndUndoReachTheController)
{
    RichTextController controller;
    RichTextEditor* editor = editorOn(controller);
    tests::type(editor->textEdit(), QStringLiteral("Olá mundo"));
    // From the end of "Olá mundo" this selects one word back, positions 4 to 9, so the bold that
    // follows touches "mundo" only.
    press(editor, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    choose(editor, { QStringLiteral("Negrito") });
    EXPECT_TRUE(editor->toolbar()->button(QStringLiteral("Negrito"))->isChecked());
    // End drops the selection and puts the caret after the bold word. The "!" typed there takes on
    // the bold of the text before it, which is why the expected delta has one run, "mundo!".
    press(editor, Qt::Key_End);
    tests::type(editor->textEdit(), QStringLiteral("!"));
    EXPECT_EQ(controller.document(),
        deltaOf(R"([{"insert":"Olá "},{"insert":"mundo!","attributes":{"bold":true}},{"insert":"\n"}])"));
    // The delta ends with a line break that the plain text leaves out, so the expected string has
    // no trailing "\n".
    EXPECT_EQ(RichTextEditor::plainTextFromController(controller), QStringLiteral("Olá mundo!"));

    // The first undo takes back the "!", the second the bold, leaving "Olá mundo" plain. The
    // single redo then restores the bold but not the "!".
    choose(editor, { QStringLiteral("Desfazer") });
    choose(editor, { QStringLiteral("Desfazer") });
    EXPECT_EQ(controller.document(), deltaOf(R"([{"insert":"Olá mundo\n"}])"));
    choose(editor, { QStringLiteral("Refazer") });
    EXPECT_EQ(controller.document(),
        deltaOf(R"([{"insert":"Olá "},{"insert":"mundo","attributes":{"bold":true}},{"insert":"\n"}])"));
}

// Ctrl+B, Ctrl+I and Ctrl+U switch their format on the selection, or for what is typed next, as the toolbar does;
// a second press switches it off. A read-only editor keeps its text as it is.
TEST_F(RichTextEditorTest, FormatKeysSwitchBoldItalicAndUnderline)
{
    RichTextController controller;
    RichTextEditor* editor = editorOn(controller);
    tests::type(editor->textEdit(), QStringLiteral("Dor leve"));
    press(editor, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    press(editor, Qt::Key_B, Qt::ControlModifier);
    press(editor, Qt::Key_I, Qt::MetaModifier);
    EXPECT_TRUE(editor->toolbar()->button(QStringLiteral("Negrito"))->isChecked());
    EXPECT_EQ(controller.document(),
        deltaOf(R"([{"insert":"Dor "},{"insert":"leve","attributes":{"bold":true,"italic":true}},{"insert":"\n"}])"));
    // "leve" is still selected, so this second press takes its bold off and leaves the italic
    // alone.
    press(editor, Qt::Key_B, Qt::ControlModifier);
    press(editor, Qt::Key_End);
    // With no selection the key changes the format held for the next typed character. The "!"
    // therefore gets underline from this press and italic from the word before it, while "leve"
    // itself is not underlined.
    press(editor, Qt::Key_U, Qt::ControlModifier);
    tests::type(editor->textEdit(), QStringLiteral("!"));
    EXPECT_EQ(controller.document(),
        deltaOf(R"([{"insert":"Dor "},{"insert":"leve","attributes":{"italic":true}},)"
                R"({"insert":"!","attributes":{"italic":true,"underline":true}},{"insert":"\n"}])"));

    RichTextController fixed(deltaOf(R"([{"insert":"fixo\n"}])"));
    // Here the option locks the editor while the controller is left as it is; the next test locks
    // the controller instead.
    RichTextEditor* readOnly = editorOn(fixed, { .readOnly = true });
    // The selection covers the whole word "fixo". Without it the shortcut would have no text to
    // change, and an unchanged document would prove nothing.
    fixed.setSelection({ 0, 4 });
    press(readOnly, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(fixed.document(), deltaOf(R"([{"insert":"fixo\n"}])"));
}

// Locking the controller after the editor exists must reach the editor at once, and unlocking must
// give typing back without building a new one.
TEST_F(RichTextEditorTest, ALockedControllerTakesNoTyping)
{
    RichTextController controller;
    RichTextEditor* editor = editorOn(controller);
    tests::type(editor->textEdit(), QStringLiteral("Olá"));
    controller.setReadOnly(true);
    EXPECT_TRUE(editor->isReadOnly());
    tests::type(editor->textEdit(), QStringLiteral(" mundo"));
    // Deleting is tried as well as typing, because a lock that only dropped inserted characters
    // would still let the text be shortened.
    press(editor, Qt::Key_Backspace);
    EXPECT_EQ(RichTextEditor::plainTextFromController(controller), QStringLiteral("Olá"));

    controller.setReadOnly(false);
    // The refused keys must not have moved the caret: the "!" lands right after "Olá".
    tests::type(editor->textEdit(), QStringLiteral("!"));
    EXPECT_EQ(RichTextEditor::plainTextFromController(controller), QStringLiteral("Olá!"));
}

// One row of the table-driven toolbar test: starting delta, menu path, number of presses and the
// delta expected afterwards.
struct ToolbarCase
{
    // Printed when a row fails, since the rows share one assertion and could not be told apart
    // otherwise.
    const char* name;
    // Has the form that choose() takes: the button first, then the menu entries down to the one to
    // run.
    QStringList path;
    // Two presses show what repeating an entry does. The list and the highlighter return to the
    // plain line, while the indent adds up to 2.
    int presses;
    const char* expected;
    // Rows that do not need a special starting point leave this out and begin with one plain line,
    // "linha".
    const char* start = R"([{"insert":"linha\n"}])";
};

// Runs the narrow toolbar's entries one by one, then checks its icons and what both toolbar forms
// leave out when an option is off.
TEST_F(RichTextEditorTest, EveryToolbarEntryWritesItsAttribute)
{
    // Character formats land on "linha" and paragraph formats on its line break, as deltas keep
    // them. Two rows start from a set value. A background of "#FFFF00" is overwritten by "#ffff00"
    // rather than switched off, so the toggle compares the stored text exactly. A "checked" item
    // loses its list instead of becoming "unchecked", so a done item counts as a checklist
    // already.
    const ToolbarCase narrow[] = {
        { "italic", { "Itálico" }, 1, R"([{"insert":"linha","attributes":{"italic":true}},{"insert":"\n"}])" },
        { "underline", { "Sublinhado" }, 1, R"([{"insert":"linha","attributes":{"underline":true}},{"insert":"\n"}])" },
        { "heading", { "Opções de parágrafo", "Estilo do parágrafo", "Título 1" }, 1,
            R"([{"insert":"linha"},{"insert":"\n","attributes":{"header":1}}])" },
        { "align", { "Opções de parágrafo", "Alinhamento", "Centralizar" }, 1,
            R"([{"insert":"linha"},{"insert":"\n","attributes":{"align":"center"}}])" },
        { "numbered twice", { "Opções de parágrafo", "Lista numerada" }, 2, R"([{"insert":"linha\n"}])" },
        { "checklist", { "Opções de parágrafo", "Lista de tarefas" }, 1,
            R"([{"insert":"linha"},{"insert":"\n","attributes":{"list":"unchecked"}}])" },
        { "quote", { "Opções de parágrafo", "Citação" }, 1,
            R"([{"insert":"linha"},{"insert":"\n","attributes":{"blockquote":true}}])" },
        { "indent", { "Opções de parágrafo", "Aumentar recuo" }, 2,
            R"([{"insert":"linha"},{"insert":"\n","attributes":{"indent":2}}])" },
        { "highlighter", { "Marca-texto amarelo" }, 1,
            R"([{"insert":"linha","attributes":{"background":"#ffff00"}},{"insert":"\n"}])" },
        { "highlighter twice", { "Marca-texto amarelo" }, 2, R"([{"insert":"linha\n"}])" },
        { "highlighter over another background", { "Marca-texto amarelo" }, 1,
            R"([{"insert":"linha","attributes":{"background":"#ffff00"}},{"insert":"\n"}])",
            R"([{"insert":"linha","attributes":{"background":"#FFFF00"}},{"insert":"\n"}])" },
        { "checklist on a done item", { "Opções de parágrafo", "Lista de tarefas" }, 1, R"([{"insert":"linha\n"}])",
            R"([{"insert":"linha"},{"insert":"\n","attributes":{"list":"checked"}}])" },
        { "font", { "Opções de texto", "Fonte", "Serif" }, 1,
            R"([{"insert":"linha","attributes":{"font":"serif"}},{"insert":"\n"}])" },
        { "size", { "Opções de texto", "Tamanho da fonte", "Muito grande" }, 1,
            R"([{"insert":"linha","attributes":{"size":"huge"}},{"insert":"\n"}])" },
    };
    for (const ToolbarCase& test : narrow) {
        RichTextController controller(deltaOf(test.start));
        // Positions 0 to 5 cover "linha" without its line break, so character formats have text to
        // act on and paragraph formats still find the line.
        controller.setSelection({ 0, 5 });
        RichTextEditor* editor = editorOn(controller, { .showFontFamily = true, .showFontSize = true });
        // The paths above name entries of the narrow toolbar's menus. If the page became wide
        // enough for the other form, the lookups would fail with less telling messages.
        ASSERT_TRUE(editor->toolbar()->isNarrow());
        for (int press = 0; press < test.presses; ++press)
            choose(editor, test.path);
        EXPECT_EQ(controller.document(), deltaOf(test.expected)) << test.name;
        // The editor was given a pointer to this pass's controller, which ends with the pass, so
        // the editor has to go first. It also keeps the page from filling up with one editor per
        // row.
        delete editor;
    }

    // The narrow menus' entries carry the icons the set has for their kind.
    {
        RichTextController iconed(deltaOf(R"([{"insert":"linha\n"}])"));
        RichTextEditor* editor = editorOn(iconed, { .showFontFamily = true, .showFontSize = true });
        // Returns whether the entry has an icon. A missing entry records its own failure by name
        // and gives false, so it is not mistaken for an entry that is merely without an icon.
        const auto entryIcon = [editor](const QString& menu, const QString& entry) {
            for (const QAction* action : editor->toolbar()->button(menu)->menu()->actions()) {
                if (action->text() == entry)
                    return !action->icon().isNull();
            }
            ADD_FAILURE() << entry.toStdString();
            return false;
        };
        for (const char* entry : { "Estilo do parágrafo", "Lista com marcadores", "Lista de tarefas", "Citação" })
            EXPECT_TRUE(entryIcon(QStringLiteral("Opções de parágrafo"), QString::fromUtf8(entry))) << entry;
        EXPECT_TRUE(entryIcon(QStringLiteral("Opções de texto"), QStringLiteral("Tamanho da fonte")));
        EXPECT_TRUE(entryIcon(QStringLiteral("Opções de parágrafo"), QStringLiteral("Alinhamento")));
        // The two menu buttons are icons of 20 px (text fields, left alignment), not glyphs.
        const QColor ink = editor->toolbar()->palette().text().color();
        // Pairs each menu button with the icon it should show, drawn in the toolbar's own text
        // colour so that the comparison holds whatever the theme.
        for (const auto& [menu, icon] : { std::pair { "Opções de texto", u"text_fields" },
                 std::pair { "Opções de parágrafo", u"format_align_left" } }) {
            const QToolButton* button = editor->toolbar()->button(QString::fromUtf8(menu));
            EXPECT_TRUE(button->text().isEmpty()) << menu;
            EXPECT_EQ(button->iconSize(), QSize(20, 20)) << menu;
            // QIcon has no equality operator, so both icons are rendered at the same size and
            // compared pixel by pixel.
            EXPECT_EQ(button->icon().pixmap(20).toImage(), themedIcon(icon, ink).pixmap(20).toImage()) << menu;
        }
        tests::grabToPng(editor, QStringLiteral("rich_text_narrow_toolbar"));
        delete editor;
    }

    // Without the font options neither toolbar offers fonts or sizes.
    RichTextController controller(deltaOf(R"([{"insert":"linha\n"}])"));
    RichTextEditor* narrowEditor = editorOn(controller);
    ASSERT_TRUE(narrowEditor->toolbar()->isNarrow());
    // A lookup that finds no button gives null, which is how the absence of the whole text menu is
    // checked.
    EXPECT_EQ(narrowEditor->toolbar()->button(QStringLiteral("Opções de texto")), nullptr);
    // Built directly on the page instead of through editorOn(), so that no layout overrides the
    // width set below.
    auto* wideEditor = new RichTextEditor(&controller, {}, m_page);
    wideEditor->show();
    wideEditor->resize(1200, 300);
    ASSERT_FALSE(wideEditor->toolbar()->isNarrow());
    EXPECT_EQ(wideEditor->toolbar()->button(QStringLiteral("Fonte")), nullptr);
    EXPECT_EQ(wideEditor->toolbar()->button(QStringLiteral("Tamanho da fonte")), nullptr);

    // Groups are divided only where both sides hold buttons: the link stands alone between two dividers.
    const auto dividers = [](const RichTextEditor* shown) {
        // Dividers are recognised by their frame shape, a vertical line, because the toolbar
        // offers no count of its own.
        qsizetype count = 0;
        for (const QFrame* frame : shown->toolbar()->findChildren<QFrame*>()) {
            if (frame->frameShape() == QFrame::VLine)
                ++count;
        }
        return count;
    };
    EXPECT_EQ(dividers(wideEditor), 5);
    auto* linked = new RichTextEditor(&controller, { .showLink = true }, m_page);
    linked->show();
    linked->resize(1200, 300);
    // The link button forms a group of its own, so switching it on adds exactly one divider to the
    // five counted before. A divider beside an empty group would have shown up in the first count.
    EXPECT_EQ(dividers(linked), 6);
}

// Starts from a heading line, which lets the last step show that choosing the normal size affects
// more than the size attribute.
TEST_F(RichTextEditorTest, WideToolbarColoursAndSizeNormal)
{
    RichTextController controller(deltaOf(R"([{"insert":"linha"},{"insert":"\n","attributes":{"header":1}}])"));
    controller.setSelection({ 0, 5 });
    // Outside the page's layout, so that the test sets its width.
    auto* editor = new RichTextEditor(&controller, { .showFontSize = true }, m_page);
    editor->show();
    // 1200 is the narrowest width that gets the wide toolbar; the resize to 1199 further down gets
    // the narrow one. The pair pins the threshold to the pixel.
    editor->resize(1200, 300);
    ASSERT_FALSE(editor->toolbar()->isNarrow());
    choose(editor, { QStringLiteral("Tachado") });
    choose(editor, { QStringLiteral("Justificar") });
    // The answer has to be queued before the button is pressed, because the dialog request takes
    // it from there instead of waiting for a person.
    answers().answerNext(ColorPickerDialog::dialogKey, QColor(0x1e, 0x88, 0xe5));
    choose(editor, { QStringLiteral("Cor do texto") });
    // The colour is applied after the click has returned, so the test waits for the attribute
    // before it compares the whole delta. The components 1e, 88 and e5 are stored as "#1E88E5", in
    // capitals.
    ASSERT_TRUE(tests::waitUntil([&] { return controller.document().ops().first().attributes().contains(u"color"); }));
    EXPECT_EQ(controller.document(),
        deltaOf(
            R"([{"insert":"linha","attributes":{"strike":true,"color":"#1E88E5"}},{"insert":"\n","attributes":{"header":1,"align":"justify"}}])"));
    // Dismissing keeps the colour; "no colour" removes it.
    answers().answerNext(ColorPickerDialog::dialogKey, std::nullopt);
    choose(editor, { QStringLiteral("Cor do texto") });
    // An invalid QColor is an answer, meaning no colour, and it removes the attribute. The nullopt
    // queued before it stands for a dismissed dialog and must change nothing. Mixing the two up
    // would make Cancel wipe the colour.
    answers().answerNext(ColorPickerDialog::dialogKey, QColor());
    choose(editor, { QStringLiteral("Cor do texto") });
    ASSERT_TRUE(tests::waitUntil([&] { return !controller.document().ops().first().attributes().contains(u"color"); }));
    editor->resize(1199, 300);
    ASSERT_TRUE(editor->toolbar()->isNarrow());
    // The line never had a size attribute, yet its header is gone from the delta expected below.
    // The normal size also ends the heading, while strike and alignment stay.
    choose(editor, { QStringLiteral("Opções de texto"), QStringLiteral("Tamanho da fonte"), QStringLiteral("Normal") });
    EXPECT_EQ(controller.document(),
        deltaOf(
            R"([{"insert":"linha","attributes":{"strike":true}},{"insert":"\n","attributes":{"align":"justify"}}])"));
}

// Loads a delta with the supported formats and embeds into the text document and reads it back.
// Whatever the conversion dropped would be lost from a stored text at the first keystroke.
TEST_F(RichTextEditorTest, EveryAttributeAndEmbedSurvivesTheTextDocument)
{
    const QString table = DocumentTableData::empty().encode();
    RichTextController controller(Delta::fromJson(jsonOps(R"([
        {"insert":"Título"},{"insert":"\n","attributes":{"header":2}},
        {"insert":"a","attributes":{"bold":true,"italic":true,"underline":true,"strike":true}},
        {"insert":"b","attributes":{"color":"#C62828","background":"#ffff00","font":"serif","size":"large"}},
        {"insert":"link","attributes":{"link":"https://clinica.example"}},
        {"insert":"\n","attributes":{"align":"right"}},
        {"insert":"um"},{"insert":"\n","attributes":{"list":"ordered"}},
        {"insert":"dois"},{"insert":"\n","attributes":{"list":"ordered","indent":1}},
        {"insert":"feito"},{"insert":"\n","attributes":{"list":"checked"}},
        {"insert":"citação"},{"insert":"\n","attributes":{"blockquote":true}},
        {"insert":{"image":"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=="}},
        {"insert":"\n"},{"insert":{"video":"x"}},{"insert":"\n"}
    ])")));
    Delta withTable = controller.document();
    withTable = withTable.compose(Delta()
                                      .retain(controller.length() - 1)
                                      .insert(QStringLiteral("\n"))
                                      .insertEmbed({ { QStringLiteral("ovl-table"), table } }));
    // Retaining length - 1 positions stops just before the closing line break, so the table goes
    // in ahead of it and the document still ends with one. The caret is put at 0, where the
    // keystroke below is typed.
    controller.compose(Delta()
                           .retain(controller.length() - 1)
                           .insert(QStringLiteral("\n"))
                           .insertEmbed({ { QStringLiteral("ovl-table"), table } }),
        TextSelection::collapsed(0));
    RichTextEditor* editor = editorOn(controller);
    EXPECT_EQ(editor->textDocument()->toDelta(), controller.document());
    // Positions must agree one to one between the two models. An embed counts as one character in
    // both, and the text document's final paragraph separator matches the delta's closing line
    // break.
    EXPECT_EQ(editor->textDocument()->characterCount(), controller.length());

    // A keystroke at the start changes that one position and nothing else.
    const Delta before = controller.document();
    tests::type(editor->textEdit(), QStringLiteral("x"));
    // The expected value is built from the earlier delta plus one insert at the start. A format
    // rewritten elsewhere by the edit would therefore show as a difference.
    EXPECT_EQ(controller.document(), before.compose(Delta().insert(QStringLiteral("x"))));
    EXPECT_EQ(editor->textDocument()->toDelta(), controller.document());
}

// Enter in a list item with text starts another item; Enter in an empty item leaves the list.
TEST_F(RichTextEditorTest, EnterEndsAnEmptyListItem)
{
    RichTextController controller(deltaOf(R"([{"insert":"item"},{"insert":"\n","attributes":{"list":"bullet"}}])"));
    // Position 4 is the end of "item", just before its line break, so the first Enter opens an
    // empty item rather than splitting the word.
    controller.setSelection(TextSelection::collapsed(4));
    RichTextEditor* editor = editorOn(controller);
    press(editor, Qt::Key_Return);
    EXPECT_EQ(controller.document(),
        deltaOf(
            R"([{"insert":"item"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"\n","attributes":{"list":"bullet"}}])"));
    // This second Enter adds no line: the document keeps its six positions and the empty line only
    // loses its list attribute.
    press(editor, Qt::Key_Return);
    EXPECT_EQ(controller.document(),
        deltaOf(R"([{"insert":"item"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"\n"}])"));
}

// Covers three kinds of clipboard content in turn: HTML with a text version beside it, plain text
// with a Unicode line separator, and a bare picture.
TEST_F(RichTextEditorTest, PastesWordProcessorHtmlPlainLinesAndPictures)
{
    RichTextController controller;
    RichTextEditor* editor = editorOn(controller);
    editor->textEdit()->setFocus();
    auto* html = new QMimeData;
    // The anchor's javascript: address must not survive. The expected delta keeps the words "500
    // mg" but has no link attribute on them.
    html->setHtml(QStringLiteral("<p><b>Dipirona</b> <a href=\"javascript:alert(1)\">500 mg</a></p><p>Uso oral</p>"));
    // Both forms are offered, as word processors do. The bold in the expected delta shows that the
    // HTML was the one used.
    html->setText(QStringLiteral("Dipirona 500 mg\nUso oral\n"));
    // The clipboard takes ownership of the mime data, so the test does not delete it.
    QApplication::clipboard()->setMimeData(html);
    press(editor, Qt::Key_V, Qt::ControlModifier);
    // There are two line breaks at the end: one closes the pasted paragraph "Uso oral", the other
    // is the closing break the empty document already had.
    EXPECT_EQ(controller.document(),
        deltaOf(R"([{"insert":"Dipirona","attributes":{"bold":true}},{"insert":" 500 mg\nUso oral\n\n"}])"));

    RichTextController lines;
    RichTextEditor* second = editorOn(lines);
    // U+2028 separates lines without ending a paragraph. It has to become an ordinary "\n", or the
    // delta would hold a break that its line formats cannot attach to.
    QApplication::clipboard()->setText(QStringLiteral("a\u2028b"));
    press(second, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(lines.document(), deltaOf(R"([{"insert":"a\nb\n"}])"));

    RichTextController pictures;
    RichTextEditor* third = editorOn(pictures);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QApplication::clipboard()->setImage(image);
    press(third, Qt::Key_V, Qt::ControlModifier);
    // Two operations mean the picture and the closing line break, with no stray text pasted beside
    // them.
    ASSERT_EQ(pictures.document().ops().size(), 2);
    const QString source = pictures.document().ops().first().embed().value(u"image").toString();
    EXPECT_TRUE(source.startsWith(u"data:image/png;base64,"));
    // The prefix "data:image/png;base64," is 22 characters long, so mid(22) is the encoded data
    // alone. Decoding it back to 40 by 30 shows that a whole picture was stored, not just a
    // plausible prefix.
    EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(source.mid(22).toLatin1())).size(), QSize(40, 30));
    EXPECT_EQ(pictures.selection(), TextSelection::collapsed(1));
}

// A copy is kept in two places: a plain version on the system clipboard and the full delta in the
// app's copy store. The stored delta may be pasted only while the clipboard still holds the
// matching copy.
TEST_F(RichTextEditorTest, OwnCopyPastesTablesOnlyWhileTheClipboardHoldsIt)
{
    const QString table = DocumentTableData::empty().encode();
    RichTextController source(Delta()
                                  .insert(QStringLiteral("a"))
                                  .insertEmbed({ { QStringLiteral("ovl-table"), table } })
                                  .insert(QStringLiteral("\n")));
    RichTextEditor* from = editorOn(source);
    // Positions 0 to 2 take the "a" and the table, leaving out the closing line break.
    source.setSelection({ 0, 2 });
    press(from, Qt::Key_C, Qt::ControlModifier);
    // Other programs see the table as U+FFFC, the object replacement character, one character for
    // the one position it fills.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\uFFFC"));

    RichTextController target;
    RichTextEditor* to = editorOn(target);
    press(to, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(target.document(), source.document());

    // Simulates a copy made in another program. The store still has the earlier table, so pasting
    // it here would insert something the user did not copy last.
    QApplication::clipboard()->setText(QStringLiteral("outro texto"));
    press(to, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(target.plainText(), QStringLiteral("a\uFFFCoutro texto\n"));

    // Pictures or tables alone paste only while the clipboard still holds their copy.
    source.setSelection({ 1, 2 });
    press(from, Qt::Key_C, Qt::ControlModifier);
    RichTextController only;
    RichTextEditor* third = editorOn(only);
    QApplication::clipboard()->setText(QStringLiteral("x"));
    press(third, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(only.document(), deltaOf(R"([{"insert":"x\n"}])"));

    // Logging out forgets the copy.
    readProvider(richCopyStoreProvider).clear();
    // Selecting again after the store was cleared must not bring a copy back; only a copy command
    // fills it.
    source.setSelection({ 0, 2 });
    EXPECT_FALSE(readProvider(richCopyStoreProvider).last().has_value());
}

// Read-only wins over the other options: images and tables are allowed here, yet no insert button
// is built.
TEST_F(RichTextEditorTest, ReadOnlyShowsNoToolbarAndRefusesCutAndPaste)
{
    RichTextController controller(deltaOf(R"([{"insert":"fixo\n"}])"));
    RichTextEditor* editor = editorOn(controller, { .readOnly = true, .allowImages = true, .allowTables = true });
    EXPECT_EQ(editor->toolbar(), nullptr);
    EXPECT_EQ(editor->imageButton(), nullptr);
    QApplication::clipboard()->setText(QStringLiteral("antes"));
    controller.setSelection({ 0, 4 });
    press(editor, Qt::Key_X, Qt::ControlModifier);
    press(editor, Qt::Key_V, Qt::ControlModifier);
    // A refused cut must not act as a copy either, so the clipboard keeps the text placed on it
    // before.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("antes"));
    EXPECT_EQ(controller.document(), deltaOf(R"([{"insert":"fixo\n"}])"));
    // The line break and the tab each become a single space, which keeps a placeholder on one
    // line.
    EXPECT_EQ(RichTextEditor::safePlaceholder(QStringLiteral("a\nb\tc")), QStringLiteral("a b c"));
}

// The painter captures the format at the selection when it is pressed, applies it to the next
// selection made, and switches itself off.
TEST_F(RichTextEditorTest, FormatPainterCopiesOnce)
{
    RichTextController controller(
        deltaOf(R"([{"insert":"fonte","attributes":{"bold":true,"color":"#FF0000"}},{"insert":" alvo\n"}])"));
    controller.setSelection({ 0, 5 });
    RichTextEditor* editor = editorOn(controller);
    // A paint roller, not the copy icon the clipboard commands wear.
    QToolButton* painter = editor->toolbar()->button(QStringLiteral("Copiar formatação"));
    ASSERT_NE(painter, nullptr);
    // The button records its icon's name in a dynamic property, which lets the test tell the
    // roller from another icon without comparing pixels.
    EXPECT_EQ(painter->property("toolbarIcon").toString(), QStringLiteral("format_paint"));
    EXPECT_FALSE(painter->icon().pixmap(18, 18).isNull());
    choose(editor, { QStringLiteral("Copiar formatação") });
    EXPECT_TRUE(editor->isFormatPainterOn());
    // While the painter is armed its tooltip becomes the instruction to select text. Buttons are
    // looked up by tooltip, so finding it under the new text proves the change.
    EXPECT_NE(editor->toolbar()->button(QStringLiteral("Agora selecione o texto para aplicar")), nullptr);
    // "fonte" fills positions 0 to 5 and the space position 5, so 6 to 10 is exactly "alvo". The
    // space between stays plain in the expected delta.
    controller.setSelection({ 6, 10 });
    EXPECT_FALSE(editor->isFormatPainterOn());
    EXPECT_EQ(controller.document(),
        deltaOf(
            R"([{"insert":"fonte","attributes":{"bold":true,"color":"#FF0000"}},{"insert":" "},{"insert":"alvo","attributes":{"bold":true,"color":"#FF0000"}},{"insert":"\n"}])"));

    // Plain text captured takes the bold away from the next selection.
    controller.setSelection({ 5, 6 });
    choose(editor, { QStringLiteral("Copiar formatação") });
    controller.setSelection({ 0, 5 });
    EXPECT_FALSE(editor->isFormatPainterOn());
    EXPECT_EQ(controller.document(),
        deltaOf(
            R"([{"insert":"fonte "},{"insert":"alvo","attributes":{"bold":true,"color":"#FF0000"}},{"insert":"\n"}])"));
}

// A picture goes in before the closing line break when nothing is selected; one too large is refused with
// its reason, and the button is usable again either way.
TEST_F(RichTextEditorTest, PickedPicturesGoInOrAreRefusedWithTheirReason)
{
    // Captured by reference, so assigning a new path between clicks changes what the picker
    // returns without overriding the provider again.
    QString picked;
    m_scope.overrideWith(filePickerProvider, [&picked](ProviderScope&) {
        return std::make_unique<SafeFilePicker>(std::make_unique<tests::ChosenFilePicker>(picked));
    });
    const QString small = m_folder.filePath(QStringLiteral("pequena.png"));
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(small));
    const QString large = m_folder.filePath(QStringLiteral("enorme.png"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Six MiB of filler exceeds the 5 MB limit. The content is not a picture at all, so the notice
    // expected below also shows that the size is what gets reported.
    file.write(QByteArray(6 * 1024 * 1024, 'x'));
    file.close();

    RichTextController controller(deltaOf(R"([{"insert":"Texto\n"}])"));
    RichTextEditor* editor = editorOn(controller, { .allowImages = true });
    // The pair of -1 stands for no selection. The picture then has to go in before the closing
    // line break, not at position 0 and not after the end.
    controller.setSelection({ -1, -1 });
    picked = small;
    editor->imageButton()->click();
    // "Texto\n" has 6 positions and the picture adds one. The file is read after the click
    // returns, hence the wait.
    ASSERT_TRUE(tests::waitUntil([&] { return controller.length() == 7; }));
    const auto& ops = controller.document().ops();
    ASSERT_EQ(ops.size(), 3);
    EXPECT_EQ(ops[0].text(), QStringLiteral("Texto"));
    EXPECT_TRUE(ops[1].embed().value(u"image").toString().startsWith(u"data:image/png;base64,"));
    EXPECT_EQ(controller.selection(), TextSelection::collapsed(6));
    // The label is back to its resting text after a successful insert. The same check after the
    // refusal covers the failing path, where a button left busy would block another try.
    EXPECT_EQ(editor->imageButton()->text(), QStringLiteral("Inserir imagem"));

    picked = large;
    const Delta before = controller.document();
    editor->imageButton()->click();
    // The notice is what marks the end of the refused attempt. Comparing the document before it
    // appeared could pass simply because nothing had happened yet.
    ASSERT_TRUE(
        tests::waitUntil([&] { return tests::noticesOn(m_window).contains(u"Escolha uma imagem de até 5 MB."); }));
    EXPECT_EQ(controller.document(), before);
    EXPECT_EQ(editor->imageButton()->text(), QStringLiteral("Inserir imagem"));
    EXPECT_TRUE(editor->imageButton()->isEnabled());

    // Narrower than both buttons, the second goes under the first.
    auto* narrow = new RichTextEditor(&controller, { .allowImages = true, .allowTables = true }, m_page);
    narrow->show();
    // One button's width plus 20 pixels leaves no room for the second, which forces the wrap.
    // Taking the width from the size hint keeps this true for other fonts.
    narrow->resize(editor->imageButton()->sizeHint().width() + 20, 400);
    tests::settleLayouts();
    EXPECT_GT(narrow->tableButton()->y(), narrow->imageButton()->y());
    EXPECT_EQ(narrow->tableButton()->x(), narrow->imageButton()->x());
    // Both are text buttons with the accent's picture and table icons.
    const QColor ink = currentAccent().primary;
    for (const auto& [button, icon] :
        { std::pair { narrow->imageButton(), u"image" }, std::pair { narrow->tableButton(), u"table_chart" } }) {
        EXPECT_TRUE(isTextButton(button)) << button->text().toStdString();
        EXPECT_EQ(button->icon().pixmap(18).toImage(), themedIcon(icon, ink).pixmap(18).toImage())
            << button->text().toStdString();
    }
    // The editor as a window of its own at the usual screen widths (wide toolbar, then the narrow one).
    for (const int width : { 1366, 1024 }) {
        RichTextEditor shown(&controller, { .showLink = true, .allowImages = true, .allowTables = true });
        shown.resize(width, width == 1366 ? 768 : 700);
        shown.show();
        tests::settleLayouts();
        tests::grabToPng(&shown, QStringLiteral("rich_text_editor_%1").arg(width));
    }
}

// Follows a new table from the insert button through growing, typing and removing to the embed
// written in the document.
TEST_F(RichTextEditorTest, TableDialogBuildsTheEmbed)
{
    RichTextController controller;
    RichTextEditor* editor = editorOn(controller, { .allowTables = true });
    editor->tableButton()->click();
    DocumentTableEditor* dialog = nullptr;
    // The dialog appears some time after the click. The condition also stores the dialog it finds,
    // so the pointer is set once the wait succeeds.
    ASSERT_TRUE(tests::waitUntil([&] { return (dialog = tests::visibleDialog<DocumentTableEditor>()) != nullptr; }));
    EXPECT_EQ(dialog->windowTitle().isEmpty() || tests::shows(dialog, QStringLiteral("Inserir tabela")), true);
    // An empty cell is summarised by its place. Indices count from 0 and the text from 1, so cell
    // (1, 1) reads "Célula 2.2".
    EXPECT_EQ(dialog->cellButton(1, 1)->summary(), QStringLiteral("Célula 2.2"));
    EXPECT_FALSE(dialog->removeRowButton()->isEnabled() && dialog->table().rows().size() == 1);
    // A new table has two rows and two columns, so one addition of each gives three by three.
    dialog->addRowButton()->click();
    dialog->addColumnButton()->click();
    EXPECT_EQ(dialog->table().rows().size(), 3);
    EXPECT_EQ(dialog->table().columnCount(), 3);
    tests::type(dialog->cellEditor()->textEdit(), QStringLiteral("Dose"));
    // Choosing another cell is what moves the typed text from the shared cell editor into the cell
    // left behind. Cell (0, 0), selected when the dialog opened, then shows "Dose".
    dialog->cellButton(2, 2)->click();
    EXPECT_EQ(dialog->cellButton(0, 0)->summary(), QStringLiteral("Dose"));
    answers().answerNext(confirmDialogKey, true);
    dialog->removeColumnButton()->click();
    ASSERT_TRUE(tests::waitUntil([&] { return dialog->table().columnCount() == 2; }));
    // Column 2 was selected and has been removed. The selection falls back to the new last column,
    // index 1, instead of pointing past the edge.
    EXPECT_EQ(dialog->selectedColumn(), 1);
    answers().answerNext(confirmDialogKey, false);
    dialog->removeRowButton()->click();
    EXPECT_EQ(dialog->table().rows().size(), 3);
    tests::click(dialog, QStringLiteral("Aplicar tabela"));
    // Two positions: the table as one embed, and the closing line break.
    ASSERT_TRUE(tests::waitUntil([&] { return controller.length() == 2; }));
    const auto table = DocumentTableData::parse(controller.document().ops().first().embed().value(u"ovl-table"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows().size(), 3);
    EXPECT_EQ(table->columnCount(), 2);
    // The cells of a row are joined with " | ". The second cell is empty, so nothing follows the
    // separator.
    EXPECT_EQ(table->plainText().split(u'\n').first(), QStringLiteral("Dose | "));
    EXPECT_EQ(controller.selection(), TextSelection::collapsed(1));
}

// The page around the editor has a text selection of its own. Once the editor takes the focus that
// selection must go, or Ctrl+C would have two candidates.
TEST_F(RichTextEditorTest, FocusInTheEditorClearsThePageSelection)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* label = new QLabel(QStringLiteral("Texto da página"));
    column->addWidget(label);
    RichTextController controller(deltaOf(R"([{"insert":"nota\n"}])"));
    auto* editor = new RichTextEditor(&controller, {});
    column->addWidget(editor);
    place(new ReliableSelectionArea(content));
    // Shown and laid out, as the user sees it before dragging over it.
    QCoreApplication::sendPostedEvents();
    tests::settleLayouts();
    // Drags over the first five characters of the label. The check after it makes sure that there
    // really is a selection for the focus change to clear.
    tests::dragOverLabel(label, 0, 5);
    ASSERT_TRUE(label->hasSelectedText());
    editor->textEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(label->hasSelectedText());
    // Ctrl+C copies the editor's selection, not the page's.
    controller.setSelection({ 0, 4 });
    press(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("nota"));
}

// The grid at its limits, removals that keep the selection inside the table, a refused removal that still
// keeps the typing, and summaries of pictures and of long texts.
TEST_F(RichTextEditorTest, TableDialogLimitsRemovalsAndSummaries)
{
    RichTextController controller(deltaOf(R"([{"insert":"texto\n"}])"));
    RichTextEditor* editor = editorOn(controller, { .allowTables = true });
    editor->tableButton()->click();
    DocumentTableEditor* dialog = nullptr;
    ASSERT_TRUE(tests::waitUntil([&] { return (dialog = tests::visibleDialog<DocumentTableEditor>()) != nullptr; }));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Inserir tabela"));
    QStringList summaries;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column)
            summaries.append(dialog->cellButton(row, column)->summary());
    }
    EXPECT_EQ(summaries, QStringList({ "Célula 1.1", "Célula 1.2", "Célula 2.1", "Célula 2.2" }));
    // Cancelling has to leave the document as it was; the embed is written only when the table is
    // applied.
    tests::click(dialog, QStringLiteral("Cancelar"));
    ASSERT_TRUE(tests::waitUntil([] { return tests::visibleDialog<DocumentTableEditor>() == nullptr; }));
    EXPECT_EQ(controller.document(), deltaOf(R"([{"insert":"texto\n"}])"));

    DocumentTableData table = DocumentTableData::empty();
    // A cell is a list of delta operations addressed as [row][column], ending with a line break.
    // This one holds just a picture, which has no text to summarise.
    table.rows()[0][1] = { QJsonObject { { "insert", QJsonObject { { "image", "data:image/png;base64,AA==" } } } },
        QJsonObject { { "insert", "\n" } } };
    // 80 repeats of 8 characters give 640, far more than a cell button can show. The summary has
    // to stop at kMaxLines and end with an ellipsis.
    const QString longText = QStringLiteral("palavra ").repeated(80) + u'\n';
    table.rows()[1][0] = { QJsonObject { { QStringLiteral("insert"), longText } } };
    // Handing the editor an existing table turns it into an editing dialog, as the title checked
    // below shows.
    DocumentTableEditor editing(m_page, table);
    editing.show();
    tests::settleLayouts();
    EXPECT_EQ(editing.windowTitle(), QStringLiteral("Editar tabela"));
    EXPECT_EQ(editing.cellButton(0, 1)->summary(), QStringLiteral("Imagem"));
    const QStringList shown = editing.cellButton(1, 0)->shownLines();
    EXPECT_EQ(shown.size(), DocumentTableCellButton::kMaxLines);
    EXPECT_TRUE(shown.last().endsWith(u'…'));
    EXPECT_LE(editing.width(), 1100);
    tests::grabToPng(&editing, QStringLiteral("document_table_editor_long_cell"));

    // Four additions take the table from 2 columns to 6, and the loop further down takes the rows
    // from 2 to 20. Those are the limits at which the add buttons switch off.
    for (int column = 2; column < 6; ++column)
        editing.addColumn();
    EXPECT_FALSE(editing.addColumnButton()->isEnabled());
    EXPECT_FALSE(editing.addRowButton()->icon().isNull());
    EXPECT_FALSE(editing.addColumnButton()->icon().isNull());
    for (int row = 2; row < 20; ++row)
        editing.addRow();
    EXPECT_FALSE(editing.addRowButton()->isEnabled());
    EXPECT_EQ(editing.selectedRow(), 0);

    // The last row and column selected, each removed: the new last ones are selected.
    editing.select(19, 5);
    answers().answerNext(confirmDialogKey, true);
    // true removes the selected row and false, used further down, the selected column. Both ask
    // for confirmation, so an answer is queued ahead of each call.
    editing.remove(true);
    ASSERT_TRUE(tests::waitUntil([&] { return editing.table().rows().size() == 19; }));
    EXPECT_EQ(editing.selectedRow(), 18);
    answers().answerNext(confirmDialogKey, true);
    editing.remove(false);
    ASSERT_TRUE(tests::waitUntil([&] { return editing.table().columnCount() == 5; }));
    EXPECT_EQ(editing.selectedColumn(), 4);

    // Typing survives a removal the user calls off.
    tests::type(editing.cellEditor()->textEdit(), QStringLiteral("Dose"));
    answers().answerNext(confirmDialogKey, false);
    editing.remove(true);
    // A refused removal changes no count that could be waited for. The queued answer being used up
    // is the sign that the question was asked and answered.
    ASSERT_TRUE(tests::waitUntil([&] { return !answers().hasPending(confirmDialogKey); }));
    EXPECT_EQ(editing.table().rows().size(), 19);
    // Asking for the removal already stored the typed text in its cell, and calling it off must
    // not drop it.
    EXPECT_EQ(editing.cellButton(18, 4)->summary(), QStringLiteral("Dose"));

    // Each pass queues one answer and waits for one row to go, 18 times from 19 rows to 1. Without
    // the wait the next removal could start before the previous one had finished.
    while (editing.table().rows().size() > 1) {
        answers().answerNext(confirmDialogKey, true);
        const qsizetype before = editing.table().rows().size();
        editing.remove(true);
        ASSERT_TRUE(tests::waitUntil([&] { return editing.table().rows().size() == before - 1; }));
    }
    // The last row cannot be removed, and the last column is checked the same way below, so a
    // table keeps at least one cell.
    EXPECT_FALSE(editing.removeRowButton()->isEnabled());
    while (editing.table().columnCount() > 1) {
        answers().answerNext(confirmDialogKey, true);
        const int before = editing.table().columnCount();
        editing.remove(false);
        ASSERT_TRUE(tests::waitUntil([&] { return editing.table().columnCount() == before - 1; }));
    }
    EXPECT_FALSE(editing.removeColumnButton()->isEnabled());
}

// Tables never nest: a table pasted into a cell stays as its text, and the edited table still reads back.
TEST_F(RichTextEditorTest, ATablePastedIntoACellStaysAsItsText)
{
    DocumentTableData copied = DocumentTableData::empty();
    copied.rows()[0][0] = { QJsonObject { { "insert", "Dose\n" } } };
    RichTextController source(
        Delta().insertEmbed({ { QStringLiteral("ovl-table"), copied.encode() } }).insert(QStringLiteral("\n")));
    RichTextEditor* from = editorOn(source);
    // The table alone is selected, so the copy holds one embed and no text beside it.
    source.setSelection({ 0, 1 });
    press(from, Qt::Key_C, Qt::ControlModifier);

    RichTextController controller;
    RichTextEditor* editor = editorOn(controller, { .allowTables = true });
    editor->tableButton()->click();
    DocumentTableEditor* dialog = nullptr;
    ASSERT_TRUE(tests::waitUntil([&] { return (dialog = tests::visibleDialog<DocumentTableEditor>()) != nullptr; }));
    dialog->cellEditor()->textEdit()->setFocus();
    press(dialog->cellEditor(), Qt::Key_V, Qt::ControlModifier);
    tests::click(dialog, QStringLiteral("Aplicar tabela"));
    // Applying must write the embed plus the closing line break. A cell that had kept the pasted
    // table could make the result unreadable, which is what the message points to.
    ASSERT_TRUE(tests::waitUntil([&] { return controller.length() == 2; })) << "the edited table was lost";
    const auto table = DocumentTableData::parse(controller.document().ops().first().embed().value(u"ovl-table"));
    ASSERT_TRUE(table);
    // The cell's first operation is text, the copied table's plain form, where an embed would have
    // left an object and an empty string here.
    EXPECT_EQ(table->rows()[0][0].first().value(u"insert").toString(), copied.plainText());
}

// "antes", the table at position 6, "depois".
Delta textAroundTable(const QString& table)
{
    // "antes\n" fills positions 0 to 5 and the table is 6. A caret at 6 stands just before the
    // table and one at 7 just after it, the numbers the tests below use.
    return Delta()
        .insert(QStringLiteral("antes\n"))
        .insertEmbed({ { QStringLiteral("ovl-table"), table } })
        .insert(QStringLiteral("\ndepois\n"));
}

// Uses the edit and remove buttons drawn on the table itself, which are not widgets and can be
// reached only by clicking at their rectangles.
TEST_F(RichTextEditorTest, TableEmbedEditsInPlaceAndDeletes)
{
    const QString table = DocumentTableData::empty().encode();
    RichTextController controller(textAroundTable(table));
    RichTextEditor* editor = editorOn(controller, { .minHeight = 300 });
    // Grabbing paints the editor right away, so the table and its buttons have been drawn before
    // their rectangles are asked for.
    editor->grab();
    const auto clickOn = [editor](RichTextEmbedObject::TableAction action) {
        // The rectangle may be absent, when the table has no such button. It is in the viewport's
        // coordinates, which is why the click goes to the viewport and not to the text edit.
        const auto rect = editor->embedView()->tableButtonRect(6, action);
        ASSERT_TRUE(rect);
        QTest::mouseClick(editor->textEdit()->viewport(), Qt::LeftButton, {}, rect->center().toPoint());
    };
    DocumentTableData edited = DocumentTableData::empty();
    edited.rows().append(edited.rows().first());
    // The queued text stands for the dialog's result: an encoded table of three rows, the two
    // empty ones plus a copy of the first.
    answers().answerNext(DocumentTableEditor::dialogKey, edited.encode());
    clickOn(RichTextEmbedObject::TableAction::Edit);
    ASSERT_TRUE(tests::waitUntil(
        [&] { return controller.document().ops().at(1).embed().value(u"ovl-table").toString() == edited.encode(); }));
    // The replaced table is still one position, 6, and the caret ends just after it.
    EXPECT_EQ(controller.selection(), TextSelection::collapsed(7));
    tests::grabToPng(editor, QStringLiteral("rich_text_table_embed"));
    clickOn(RichTextEmbedObject::TableAction::Remove);
    // Removing asks no question and takes effect at once. Only the embed goes: the line breaks on
    // both sides remain, which leaves an empty line.
    EXPECT_EQ(controller.document(), deltaOf(R"([{"insert":"antes\n\ndepois\n"}])"));
    EXPECT_EQ(controller.selection(), TextSelection::collapsed(6));

    RichTextController readOnly(
        Delta().insertEmbed({ { QStringLiteral("ovl-table"), table } }).insert(QStringLiteral("\n")));
    RichTextEditor* shown = editorOn(readOnly, { .readOnly = true });
    shown->grab();
    // A read-only editor draws the table without buttons, so there is no rectangle to click.
    EXPECT_FALSE(shown->embedView()->tableButtonRect(0, RichTextEmbedObject::TableAction::Remove));
}

// A stored table may be the JSON object itself rather than its text: it draws and edits the same.
TEST_F(RichTextEditorTest, ATableKeptAsAnObjectDrawsAndEditsLikeItsText)
{
    const QString text = DocumentTableData::empty().encode();
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    RichTextController asText(textAroundTable(text));
    RichTextController asObject(Delta()
                                    .insert(QStringLiteral("antes\n"))
                                    .insertEmbed({ { QStringLiteral("ovl-table"), object } })
                                    .insert(QStringLiteral("\ndepois\n")));
    RichTextEditor* textEditor = editorOn(asText, { .minHeight = 300 });
    RichTextEditor* objectEditor = editorOn(asObject, { .minHeight = 300 });
    // Both pictures need the same size, because images of different sizes never compare equal.
    objectEditor->resize(textEditor->size());
    // No caret in either picture: only the tables are compared.
    textEditor->textEdit()->clearFocus();
    objectEditor->textEdit()->clearFocus();
    tests::settleLayouts();
    EXPECT_EQ(
        objectEditor->textEdit()->viewport()->grab().toImage(), textEditor->textEdit()->viewport()->grab().toImage());

    DocumentTableData edited = DocumentTableData::empty();
    edited.rows().append(edited.rows().first());
    answers().answerNext(DocumentTableEditor::dialogKey, edited.encode());
    const auto rect = objectEditor->embedView()->tableButtonRect(6, RichTextEmbedObject::TableAction::Edit);
    ASSERT_TRUE(rect);
    QTest::mouseClick(objectEditor->textEdit()->viewport(), Qt::LeftButton, {}, rect->center().toPoint());
    // The edited table comes back as text although it was stored as an object: toString() would
    // give an empty string for an object.
    ASSERT_TRUE(tests::waitUntil(
        [&] { return asObject.document().ops().at(1).embed().value(u"ovl-table").toString() == edited.encode(); }));
}

// The table's buttons are drawn on the page, out of Tab's reach: the context menu, which the keyboard opens at
// the caret, offers the same two actions for the table beside it.
TEST_F(RichTextEditorTest, TheContextMenuEditsOrDeletesTheTableBesideTheCaret)
{
    const QString table = DocumentTableData::empty().encode();
    RichTextController controller(textAroundTable(table));
    RichTextEditor* editor = editorOn(controller, { .minHeight = 300 });
    RichTextEdit* edit = editor->textEdit();
    // Holds the pointer by reference because it is later aimed at the read-only editor's text
    // edit. It places the caret, opens the menu as the keyboard does, and returns the menu with
    // its entries, or null and an empty list when none opened.
    const auto menuAtCaret = [&edit](int caret) {
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(caret);
        edit->setTextCursor(cursor);
        // The event carries the same point twice, in the viewport's coordinates and on the screen.
        // The Keyboard reason marks it as opened at the caret and not by a right click.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, edit->cursorRect().center(),
            edit->viewport()->mapToGlobal(edit->cursorRect().center()));
        QCoreApplication::sendEvent(edit->viewport(), &event);
        QMenu* menu = nullptr;
        // A popup menu is a window of its own, so it is searched for among the visible top-level
        // widgets.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<QMenu*>(top); shown && shown->isVisible())
                menu = shown;
        }
        QStringList entries;
        if (menu) {
            for (const QAction* action : menu->actions())
                entries.append(action->text());
        }
        return std::pair { menu, entries };
    };
    // Works on a menu that is already open, unlike the fixture's helper of the same name, which
    // starts from a toolbar button. It closes the menu afterwards.
    const auto choose = [](QMenu* menu, const QString& entry) {
        for (QAction* action : menu->actions()) {
            if (action->text() == entry)
                action->trigger();
        }
        menu->close();
    };

    // Caret 2 is inside "antes", with no table on either side.
    auto [farMenu, farEntries] = menuAtCaret(2);
    ASSERT_NE(farMenu, nullptr);
    EXPECT_FALSE(farEntries.contains("Editar tabela")) << "no table beside the caret";
    // An open menu has to be closed before the next one is requested, or the scan for visible
    // menus could pick up the old one.
    farMenu->close();

    DocumentTableData edited = DocumentTableData::empty();
    edited.rows().append(edited.rows().first());
    answers().answerNext(DocumentTableEditor::dialogKey, edited.encode());
    auto [afterMenu, afterEntries] = menuAtCaret(7); // just after the table
    ASSERT_NE(afterMenu, nullptr);
    EXPECT_TRUE(afterEntries.contains("Editar tabela"));
    EXPECT_TRUE(afterEntries.contains("Excluir tabela"));
    choose(afterMenu, "Editar tabela");
    ASSERT_TRUE(tests::waitUntil(
        [&] { return controller.document().ops().at(1).embed().value(u"ovl-table").toString() == edited.encode(); }));

    auto [beforeMenu, beforeEntries] = menuAtCaret(6); // just before it
    ASSERT_NE(beforeMenu, nullptr);
    choose(beforeMenu, "Excluir tabela");
    EXPECT_EQ(controller.document(), deltaOf(R"([{"insert":"antes\n\ndepois\n"}])"));

    RichTextController readOnly(
        Delta().insertEmbed({ { QStringLiteral("ovl-table"), table } }).insert(QStringLiteral("\n")));
    RichTextEditor* shown = editorOn(readOnly, { .readOnly = true });
    // Redirects the lambda above to the read-only editor, where caret 0 stands right before the
    // table.
    edit = shown->textEdit();
    auto [readOnlyMenu, readOnlyEntries] = menuAtCaret(0);
    ASSERT_NE(readOnlyMenu, nullptr);
    EXPECT_FALSE(readOnlyEntries.contains("Excluir tabela"));
    readOnlyMenu->close();
}

// Draws a text document at a fixed width into an image, so that two documents can be compared by
// what they look like and not only by their deltas.
QImage renderedDocument(const QTextDocument* document, int width)
{
    // Works on a clone because the margin and the text width set next would otherwise change the
    // layout of the document on screen.
    QTextDocument* shown = document->clone();
    shown->setDocumentMargin(0);
    shown->setTextWidth(width);
    // The height depends on how the text wraps, so it is read only after the width has been set.
    QImage image(width, int(shown->size().height()), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    shown->drawContents(&painter);
    painter.end();
    // The clone was made without a parent, so nothing else would free it.
    delete shown;
    return image;
}

// The preview and the editor have to agree both in the delta they hold and in the pixels they
// draw.
TEST_F(RichTextEditorTest, PreviewDrawsTheDeltaAsTheEditorDoes)
{
    const QJsonArray ops = jsonOps(R"([
        {"insert":"Evolução"},{"insert":"\n","attributes":{"header":1}},
        {"insert":"Paciente relata "},{"insert":"dor","attributes":{"bold":true,"color":"#C62828"}},
        {"insert":" há três dias.\n"},{"insert":"Repouso"},{"insert":"\n","attributes":{"list":"bullet"}},
        {"insert":"Hidratação"},{"insert":"\n","attributes":{"list":"bullet"}}
    ])");
    RichTextController controller(Delta::fromJson(ops));
    RichTextEditor* editor = editorOn(controller, { .readOnly = true, .minHeight = 200 });
    // The body text differs from the operations on purpose. The equal deltas show that the
    // operations win when both are given.
    auto* preview = place(new RichContentPreview(QStringLiteral("corpo antigo"), ops));
    EXPECT_EQ(preview->document()->toDelta(), editor->textDocument()->toDelta());
    // Drawing both at 400 pixels rules out differences that come only from the widgets' own widths
    // and margins.
    EXPECT_EQ(renderedDocument(preview->document(), 400), renderedDocument(editor->textDocument(), 400));
    tests::settleLayouts();
    tests::grabToPng(editor, QStringLiteral("rich_text_editor_read_only"));
    tests::grabToPng(preview, QStringLiteral("rich_content_preview"));

    auto* compact
        = place(new RichContentPreview(QStringLiteral("<p>a</p><p>b</p><script>x</script><p>c</p>"), QJsonValue(), 1));
    // With no operations the HTML body is used. On one line its paragraphs are joined by bullets.
    // The script tag is dropped but its text stays and runs into the next paragraph, hence "xc".
    EXPECT_EQ(compact->inlineText(), QStringLiteral("a • b • xc"));
    auto* fromHtml = place(new RichContentPreview(
        QStringLiteral("<p onclick=\"x\">texto <img src=\"http://rastreio.example/p.png\"></p>"), QJsonValue()));
    // A remote picture in the HTML is left out, so showing a preview does not fetch anything from
    // the address in it.
    EXPECT_FALSE(compactJson(fromHtml->document()->toDelta().toJson()).contains(u"\"image\""));
    auto* blank = place(new RichContentPreview(QStringLiteral("  "), QJsonValue()));
    EXPECT_TRUE(blank->isEmpty());
    // A body of spaces alone counts as empty and asks for no height, so it leaves no gap in the
    // page.
    EXPECT_EQ(blank->heightForWidth(300), 0);
}

// Below 600 pixels of window width a card stands in for the editor and opens a full-screen page on
// the same controller.
TEST_F(RichTextEditorTest, CompactWindowShowsACardThatOpensTheFullEditingPage)
{
    // The two widths sit on either side of the limit: 599 shows the card and 600 the editor
    // itself.
    const struct
    {
        int width;
        bool preview;
    } widths[] = { { 599, true }, { 600, false } };
    for (const auto& c : widths) {
        SCOPED_TRACE(c.width);
        resizeWindow(c.width);
        RichTextController controller;
        RichTextEditor* editor
            = editorOn(controller, { .placeholder = QStringLiteral("Anotações"), .compactPreview = true });
        ASSERT_TRUE(tests::waitUntil([editor] { return editor->isVisible(); }));
        EXPECT_EQ(editor->isShowingPreview(), c.preview);
        EXPECT_EQ(editor->textEdit()->isVisible(), !c.preview);
        delete editor;
    }

    resizeWindow(599);
    RichTextController controller;
    RichTextEditor* editor = editorOn(controller,
        { .placeholder = QStringLiteral("Anotações"),
            .compactPreview = true,
            .fullScreenTitle = QStringLiteral("Evolução") });
    RichTextCompactPreview* card = editor->compactPreview();
    // The invitation follows the content. An empty document says "Toque para escrever" and shows
    // the placeholder; after typing it says "Toque para editar" and shows the text.
    EXPECT_EQ(card->actionText(), QStringLiteral("Toque para escrever"));
    EXPECT_EQ(card->shownText(), QStringLiteral("Anotações"));
    QTest::mouseClick(card, Qt::LeftButton);
    auto* page = tests::visibleDialog<RichTextFullScreenEditor>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Evolução"));
    // The full-screen page has its own editor but writes to the controller the card shows, so the
    // document changes before the page is closed.
    tests::type(page->editor()->textEdit(), QStringLiteral("Dor leve"));
    EXPECT_EQ(controller.document(), deltaOf(R"([{"insert":"Dor leve\n"}])"));
    tests::grabToPng(page, QStringLiteral("rich_text_full_screen_editor"));
    ASSERT_TRUE(tests::click(page, QStringLiteral("Concluir")));
    ASSERT_TRUE(tests::waitUntil([] { return tests::visibleDialog<RichTextFullScreenEditor>() == nullptr; }));
    EXPECT_EQ(card->actionText(), QStringLiteral("Toque para editar"));
    EXPECT_EQ(card->shownText(), QStringLiteral("Dor leve"));
    tests::grabToPng(editor, QStringLiteral("rich_text_compact_preview"));

    // From the keyboard the card opens the page too.
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space }) {
        card->setFocus();
        // Key presses are sent to the card directly, so the focus is checked separately to show
        // that the keyboard can really reach it.
        ASSERT_TRUE(card->hasFocus()) << key;
        QTest::keyClick(card, key);
        auto* again = tests::visibleDialog<RichTextFullScreenEditor>();
        ASSERT_NE(again, nullptr) << key;
        ASSERT_TRUE(tests::click(again, QStringLiteral("Concluir")));
        ASSERT_TRUE(tests::waitUntil([] { return tests::visibleDialog<RichTextFullScreenEditor>() == nullptr; }));
    }

    // On a card narrower than its first line, the line ends in "…" rather than widening the card.
    {
        RichTextCompactPreview narrowCard(&controller, QStringLiteral("Anotações"), nullptr);
        narrowCard.setFixedWidth(90);
        narrowCard.show();
        tests::settleLayouts();
        const auto* action = narrowCard.findChild<ElidedLabel*>();
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(narrowCard.width(), 90);
        // The label is narrower than its full text needs, so the text has to be cut. The tooltip
        // then carries the whole of it.
        EXPECT_LT(action->width(), action->fontMetrics().horizontalAdvance(QStringLiteral("Toque para editar")));
        EXPECT_EQ(action->toolTip(), QStringLiteral("Toque para editar"));
    }

    // A text taller than the card fades out at its bottom; one that fits does not.
    {
        RichTextController longText(deltaOf(
            R"([{"insert":"Paciente relata dor lombar há três dias, pior ao acordar, sem febre, sem trauma, com melhora parcial após analgésico comum e repouso.\n"}])"));
        // Both cards get the same fixed size, 200 by 90, so that the length of the text alone
        // decides whether the fade appears.
        for (const auto& [label, controllerOf, fades] :
            { std::tuple { "longo", &longText, true }, std::tuple { "curto", &controller, false } }) {
            RichTextCompactPreview bounded(controllerOf, QStringLiteral("Anotações"), nullptr);
            bounded.setFixedSize(200, 90);
            bounded.show();
            tests::settleLayouts();
            const QList<QWidget*> children = bounded.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            // The fade is found by elimination: a direct child that is not hidden and is neither a
            // plain nor an elided label. Adding another kind of child to the card would make this
            // report a fade.
            const bool faded = std::any_of(children.cbegin(), children.cend(), [](const QWidget* child) {
                return !child->isHidden() && !child->inherits("QLabel") && !child->inherits("oravela::ElidedLabel");
            });
            EXPECT_EQ(faded, fades) << label;
            if (fades)
                tests::grabToPng(&bounded, QStringLiteral("rich_text_compact_preview_fade"));
        }
    }

    // A read-only editor's card opens nothing, by mouse or keyboard.
    RichTextController locked;
    RichTextEditor* shown = editorOn(locked, { .readOnly = true, .compactPreview = true });
    QTest::mouseClick(shown->compactPreview(), Qt::LeftButton);
    EXPECT_EQ(shown->compactPreview()->focusPolicy(), Qt::NoFocus);
    // The key is delivered even though the card takes no focus, so this checks that the card
    // ignores it and not merely that Tab skips it.
    QTest::keyClick(shown->compactPreview(), Qt::Key_Return);
    EXPECT_EQ(tests::visibleDialog<RichTextFullScreenEditor>(), nullptr);
}

// Tab stops once on the bar, above the insert buttons and the text; the arrows walk it, Space presses,
// and a click leaves the focus in the text.
TEST_F(RichTextEditorTest, TabEntersTheToolbarOnceAndTheArrowsWalkIt)
{
    // Gives Tab a starting point ahead of the editor on the page.
    auto* before = place(new QLineEdit);
    RichTextController controller(deltaOf(R"([{"insert":"abc\n"}])"));
    controller.setSelection({ 0, 3 });
    RichTextEditor* editor = editorOn(controller, { .allowImages = true });
    ASSERT_TRUE(tests::waitUntil([editor] { return editor->isVisible(); }));
    before->setFocus();
    ASSERT_TRUE(tests::waitUntil([before] { return before->hasFocus(); }));
    // Taken before the toolbar has the focus. Comparing it with a later picture shows that some
    // focus mark is drawn, without saying how it should look.
    const QImage unfocused = editor->toolbar()->grab().toImage();

    QTest::keyClick(before, Qt::Key_Tab);
    QToolButton* undo = editor->toolbar()->button(QStringLiteral("Desfazer"));
    ASSERT_EQ(QApplication::focusWidget(), undo);
    EXPECT_NE(editor->toolbar()->grab().toImage(), unfocused) << "no ring around the focused button";
    // Two steps to the right go from undo past redo to bold.
    QTest::keyClick(undo, Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QToolButton* bold = editor->toolbar()->button(QStringLiteral("Negrito"));
    ASSERT_EQ(QApplication::focusWidget(), bold);
    tests::grabToPng(editor->toolbar(), QStringLiteral("rich_text_toolbar_keyboard_focus"));
    // Space presses the focused button while positions 0 to 3 stay selected, so "abc" turns bold
    // without the focus going back to the text.
    QTest::keyClick(bold, Qt::Key_Space);
    EXPECT_EQ(controller.document(), deltaOf(R"([{"insert":"abc","attributes":{"bold":true}},{"insert":"\n"}])"));
    QTest::keyClick(bold, Qt::Key_End);
    EXPECT_EQ(QApplication::focusWidget(), editor->toolbar()->button(QStringLiteral("Copiar formatação")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_EQ(QApplication::focusWidget(), undo);

    // One Tab leaves the whole bar, whichever button has the focus, and goes on to the insert
    // button and then the text.
    QTest::keyClick(undo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor->imageButton());
    QTest::keyClick(editor->imageButton(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor->textEdit());
    // Back into the bar, on the button last used.
    QTest::keyClick(editor->textEdit(), Qt::Key_Backtab);
    QTest::keyClick(editor->imageButton(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), undo);

    editor->textEdit()->setFocus();
    QTest::mouseClick(editor->toolbar()->button(QStringLiteral("Itálico")), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), editor->textEdit());

    // The wide bar built when the editor widens stands where the narrow one stood, and Enter presses too.
    resizeWindow(1300);
    ASSERT_TRUE(tests::waitUntil([editor] { return !editor->toolbar()->isNarrow(); }));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), editor->toolbar()->button(QStringLiteral("Desfazer")));
    // Counting from "Desfazer", strike is the sixth button of the wide bar, so five steps reach
    // it.
    for (int step = 0; step < 5; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), editor->toolbar()->button(QStringLiteral("Tachado")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(editor->currentStyle().value(u"strike").toBool());
}

// Widgets handed in by the caller sit to the right of the toolbar, above the text.
TEST_F(RichTextEditorTest, TrailingViewsShareTheToolbarRow)
{
    resizeWindow(900);
    RichTextController controller;
    auto* dictate = new QPushButton(QStringLiteral("Ditar"));
    RichTextEditor* editor = editorOn(controller, { .toolbarTrailing = { dictate } });
    ASSERT_TRUE(tests::waitUntil([editor] { return editor->isVisible(); }));
    ASSERT_TRUE(dictate->isVisible());
    const QRect toolbar = editor->toolbar()->geometry();
    // Both positions are mapped into the editor's coordinates, since the button and the text edit
    // may have different parents. mapTo() needs the editor to be an ancestor, which the button has
    // gained by being handed over.
    const QPoint button = dictate->mapTo(editor, QPoint(0, 0));
    EXPECT_GE(button.x(), toolbar.right());
    EXPECT_LT(button.y(), editor->textEdit()->mapTo(editor, QPoint(0, 0)).y());
}

} // namespace

// A change that deletes up to and including the closing line break (a whole text replaced) removes what is
// there rather than nothing.
TEST(DeltaTextDocumentTest, ADeleteThroughTheClosingLineBreakReplacesTheText)
{
    // removed counts positions of before, the closing line break included, so "abc\n" has 4.
    struct Case
    {
        const char* before;
        int removed;
        const char* after;
    };
    // The rows delete exactly to the end, past it (9 of 4 positions, and 2 of 1), and up to but
    // not including the closing break. All of them must leave just the inserted "x".
    const Case cases[] = {
        { "abc\n", 4, "x" },
        { "abc\n", 9, "x" },
        { "\n", 2, "x" },
        { "abc\n", 3, "x" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        DeltaTextDocument document;
        document.setDelta(Delta().insert(QString::fromUtf8(c.before)));
        document.applyChange(Delta().remove(c.removed).insert(QStringLiteral("x")));
        // toPlainText() leaves out the final paragraph's end, so the expected text is "x" whether
        // or not the change deleted the closing line break.
        EXPECT_EQ(document.toPlainText(), QString::fromUtf8(c.after));
    }
}

} // namespace oravela
