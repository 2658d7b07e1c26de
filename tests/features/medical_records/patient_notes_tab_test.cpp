// The staff's notes on a patient against the development service: Maria (patient 1) has a pinned yellow
// note of the signed-in user, a green one of a colleague and an archived one. Writing, colouring,
// duplicating, archiving and editing notes; what a stored body may carry; a failed load.

#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/navigation/period_filter.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/medical_records/medical_record_hooks.h"
#include "features/medical_records/models/team_note_rules.h"
#include "features/medical_records/widgets/patient_notes_tab.h"
#include "features/medical_records/widgets/team_note_color_picker.h"
#include "features/medical_records/widgets/team_note_edit_dialog.h"
#include "features/medical_records/widgets/team_note_tile.h"
#include "features/print_templates/record_tags_manager.h"
#include "features/print_templates/widgets/record_tag_dialog.h"
#include "features/print_templates/widgets/record_tags_tab.h"

#include "keyboard_focus.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <functional>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The tests share one pattern: open() shows the tab and waits for its notes, tileWith() finds a
// note by its words, chooseInMenu() acts on it, and writes() reads back what the service received.
// The service's store, its injected faults, the queued dialog answers and the notices come from
// ScreenTest. Tiles may be drawn anew whenever the list is read, so tests look a tile up again
// after a write instead of keeping its pointer.
class PatientNotesTabTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Later tests count on this size: the edit dialog is measured against a height of 700, and
        // 1024 is the width at which the composer's tools still fit on one line.
        resizeWindow(1024, 700);
        session();
    }

    // The patient is always number 1, whose notes the helpers and the request paths below name.
    // Faults and replaced answers for the first load must be set before this call.
    PatientNotesTab* open(bool canEdit = true, bool compact = false)
    {
        auto* tab = show(new PatientNotesTab({ .patientId = "1", .compact = compact, .canEdit = canEdit }));
        // A failed load ends the wait as well, so the test of the error text can use this helper
        // too. EXPECT is used because ASSERT may only stand in functions that return nothing.
        EXPECT_TRUE(waitUntil([tab] {
            return tab->notesState().status() == LoadStatus::ready || tab->notesState().status() == LoadStatus::failed;
        }));
        return tab;
    }

    // The tab of a patient whose record gives the templates a name to fill in, its notes read.
    PatientNotesTab* openForMaria()
    {
        auto* tab = show(new PatientNotesTab({ .patientId = "1",
            .canEdit = true,
            .patient = QJsonObject { { "id", 1 }, { "full_name", "Maria Aparecida da Silva" } } }));
        // Unlike open(), this accepts only a successful load and answers null otherwise, so
        // callers assert the result before using the tab.
        return waitUntil([tab] { return tab->notesState().status() == LoadStatus::ready; }) ? tab : nullptr;
    }

    // The bodies come in the order of the tiles, so tests can check positions as well as counts.
    // Markup and outer blanks are removed, which lets them compare with the bare words.
    static QStringList shownBodies(const PatientNotesTab* tab)
    {
        QStringList bodies;
        for (const TeamNoteTile* tile : tab->tiles())
            bodies.append(teamNotePlainText(tile->note()).trimmed());
        return bodies;
    }

    // Answers the first tile whose plain text contains the words, or null when none does. The
    // words must therefore belong to one note only; the same null serves as proof that a note has
    // left the list.
    static TeamNoteTile* tileWith(const PatientNotesTab* tab, const QString& text)
    {
        for (TeamNoteTile* tile : tab->tiles()) {
            if (teamNotePlainText(tile->note()).contains(text))
                return tile;
        }
        return nullptr;
    }

    // Triggers the entry directly, without opening the menu. The tile must exist and have a menu
    // button, and the entry must match in full; a missing entry fails the test instead of passing
    // silently.
    static void chooseInMenu(TeamNoteTile* tile, const QString& entry)
    {
        for (QAction* action : tile->menuButton()->menu()->actions()) {
            if (action->text() == entry) {
                // The loop is left as soon as the action ran, because its handler may change the
                // list that this tile and its menu belong to.
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no menu entry " << entry.toStdString();
    }

    // Serves any method, GET included, and gives all matching requests so far, the latest at the
    // back. It takes the real path, such as /v1/patients/1/notes, while faults and replaced
    // answers are registered under the pattern with {id}. Callers make sure there is a request
    // before they read back().
    std::vector<RecordedRequest> writes(const QByteArray& method, const QString& path)
    {
        return service().requestsTo(method, path);
    }

    // Translates the chosen value, a tag's id, into the label the user reads, by looking it up
    // among the choice's own options.
    static QString tagShown(const AppSelectField* choice) { return optionLabelOf(choice->options(), choice->value()); }

    // The caller counts the list's reads before acting and passes that number: with 1 read before,
    // the second ends the wait. Counting after the click could already include the new read, and
    // the wait would then time out. A recorded request does not mean the tiles are drawn yet, so
    // callers wait for those separately.
    bool reloadedAfter(size_t loads)
    {
        return waitUntil([this, loads] { return writes("GET", "/v1/patients/1/notes").size() > loads; });
    }
};

// The colours are chosen from the keyboard too: each circle is a Tab stop that shows when it holds the focus,
// chosen or not, and Space picks it.
TEST_F(PatientNotesTabTest, TheColoursAnswerTheKeyboard)
{
    PatientNotesTab* tab = open();
    // The loop runs over the palette itself, so a colour added there is checked without a change
    // here.
    for (const auto& [key, colour] : teamNotePalette()) {
        QToolButton* swatch = tab->composerColors()->swatch(key);
        ASSERT_TRUE(swatch) << key.toStdString();
        // The bit is tested rather than the whole policy compared, because Qt's strong and wheel
        // focus policies include Tab focus as well.
        EXPECT_TRUE(swatch->focusPolicy() & Qt::TabFocus) << key.toStdString();
        EXPECT_TRUE(showsFocus(swatch)) << key.toStdString() << ": under the keyboard it looks as without it";
    }
    QToolButton* blue = tab->composerColors()->swatch("azul");
    // The reason matters: it tells the widget that the focus arrived by keyboard, as it would with
    // a real Tab press.
    blue->setFocus(Qt::TabFocusReason);
    QTest::keyClick(blue, Qt::Key_Space);
    EXPECT_EQ(tab->composerColors()->color(), std::optional<QString>("azul"));
    EXPECT_TRUE(showsFocus(blue)) << "a chosen circle under the keyboard looks as without it";
}

// Follows the list as it grows: two notes in sight at first, three after the red note, four after
// the one without a colour. The blank attempt in between must leave no request at all.
TEST_F(PatientNotesTabTest, CreatesColouredNotesAndIgnoresBlankOnes)
{
    PatientNotesTab* tab = open();
    ASSERT_EQ(shownBodies(tab).size(), 2) << "the archived note stays out of sight";
    EXPECT_TRUE(button(tab, "Ver arquivadas (1)"));

    // Blanks are not a note.
    type(tab->composer()->textEdit(), "   ");
    ASSERT_TRUE(click(tab, "Anotar"));
    EXPECT_TRUE(writes("POST", "/v1/patients/1/notes").empty());

    type(tab->composer()->textEdit(), "Trazer exames na próxima");
    // A second tap on the chosen colour clears it; the third chooses it again.
    tab->composerColors()->swatch("azul")->click();
    tab->composerColors()->swatch("azul")->click();
    EXPECT_EQ(tab->composerColors()->color(), std::nullopt);
    tab->composerColors()->swatch("vermelho")->click();
    // The tags arrive in an answer of their own. "Sem tag" counts as one option, so more than one
    // means that they are there to choose from.
    ASSERT_TRUE(waitUntil([tab] { return tab->composerTag()->options().size() > 1; }));
    ASSERT_TRUE(chooseOption(tab->composerTag(), "Retorno"));
    // Taken before the click, as reloadedAfter() needs it.
    const size_t loads = writes("GET", "/v1/patients/1/notes").size();
    ASSERT_TRUE(click(tab, "Anotar"));
    ASSERT_TRUE(reloadedAfter(loads));
    ASSERT_TRUE(waitUntil([tab] { return shownBodies(tab).size() == 3; }));
    const QJsonObject sent = writes("POST", "/v1/patients/1/notes").back().json().toObject();
    // Only the words are looked for, since a body may carry markup around them; the colour and the
    // tag are plain values and are compared in full.
    EXPECT_TRUE(sent.value("body").toString().contains("Trazer exames na próxima"));
    EXPECT_EQ(sent.value("color"), "vermelho");
    EXPECT_EQ(sent.value("tag_id"), "701");
    // After a successful save the composer must be ready for the next note: no text left, and no
    // colour that would slip into it unnoticed.
    EXPECT_TRUE(RichTextEditor::isEmptyController(*tab->composer()->controller()));
    EXPECT_EQ(tab->composerColors()->color(), std::nullopt);
    // Pinned first, then the newest.
    EXPECT_EQ(shownBodies(tab).at(1), "Trazer exames na próxima");
    EXPECT_TRUE(tab->findChild<QWidget*>("teamNotePinnedDivider"));

    // Without a colour chosen no colour key goes out.
    type(tab->composer()->textEdit(), "Sem cor");
    ASSERT_TRUE(click(tab, "Anotar"));
    // The first note accounts for one POST, so the second one is the note without a colour, and
    // back() reads that one.
    ASSERT_TRUE(waitUntil([this] { return writes("POST", "/v1/patients/1/notes").size() == 2; }));
    EXPECT_FALSE(writes("POST", "/v1/patients/1/notes").back().json().toObject().contains("color"));
    // Counting the tiles is not enough for the picture taken below: a tile can exist before it is
    // shown, so each of the four must be visible too.
    ASSERT_TRUE(waitUntil([tab] {
        const QList<TeamNoteTile*> tiles = tab->tiles();
        return tiles.size() == 4 && std::all_of(tiles.begin(), tiles.end(), [](QWidget* t) { return t->isVisible(); });
    })) << "a note without a tag is stored and listed too";
    settleLayouts();
    grabToPng(&window(), "patient_notes_tab");
}

TEST_F(PatientNotesTabTest, AFailedCreateKeepsTheComposer)
{
    PatientNotesTab* tab = open();
    // The answer stands in for the service's own handling of this route, so nothing is stored and
    // the save is plainly refused, unlike a lost answer after which the note may exist.
    service().replace(
        "POST", "/v1/patients/{id}/notes", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500));
    type(tab->composer()->textEdit(), "Não perder isto");
    tab->composerColors()->swatch("roxo")->click();
    ASSERT_TRUE(click(tab, "Anotar"));
    // The notice is matched by part of its text, which leaves room for a reason given after it.
    ASSERT_TRUE(waitUntil([this] { return !notices().filter("Erro ao salvar anotação").isEmpty(); }));
    EXPECT_TRUE(tab->composer()->controller()->plainText().contains("Não perder isto"));
    EXPECT_EQ(tab->composerColors()->color(), "roxo");
    // The button must come back after the failure, or the kept text could not be sent again.
    EXPECT_TRUE(button(tab, "Anotar")->isEnabled());
}

// A note the service stored whose answer was lost stays in the composer with the unconfirmed notice; noted
// again, it goes under its first key and the patient has it once.
TEST_F(PatientNotesTabTest, ANoteSavedAgainAfterALostAnswerIsStoredOnce)
{
    PatientNotesTab* tab = open();
    // With this fault the service does its work and the answer is dropped afterwards: the note is
    // stored, but the tab cannot know it. This differs from a refusal, where a new attempt cannot
    // produce a duplicate.
    service().injectFault("POST", "/v1/patients/{id}/notes", { FakeFault::Kind::dropAfterWork });
    type(tab->composer()->textEdit(), "Prefere manhãs");
    tab->composerColors()->swatch("roxo")->click();
    ASSERT_TRUE(click(tab, "Anotar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    // The notice can show before the save has fully ended, and the second press needs the button
    // enabled.
    ASSERT_TRUE(waitUntil([tab] { return button(tab, "Anotar")->isEnabled(); }));
    EXPECT_TRUE(tab->composer()->controller()->plainText().contains("Prefere manhãs"));
    ASSERT_TRUE(waitUntil([tab] { return shownBodies(tab).contains("Prefere manhãs"); }))
        << "the list is read again and shows what the service stored";

    const size_t loads = writes("GET", "/v1/patients/1/notes").size();
    ASSERT_TRUE(click(tab, "Anotar"));
    ASSERT_TRUE(reloadedAfter(loads));
    // The request being recorded is not enough here. The old list already shows the note once, so
    // the count means something only after the new answer is in.
    ASSERT_TRUE(waitUntil([tab] { return !tab->notesState().isLoading(); }));
    EXPECT_EQ(shownBodies(tab).count("Prefere manhãs"), 1);
    const auto posts = writes("POST", "/v1/patients/1/notes");
    // Both presses must reach the service. One note in the list then comes from the shared key and
    // not from a second press that was swallowed.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts.at(0).header("Idempotency-Key"), posts.at(1).header("Idempotency-Key"));
}

// A pin, an archive, a deletion or an edit the service did though its answer was lost is told as unknown,
// and the list is read again to show what the service holds.
TEST_F(PatientNotesTabTest, AWriteWhoseAnswerWasLostIsToldAsUnknownAndTheListReadAgain)
{
    PatientNotesTab* tab = open();
    const QString notePath = QStringLiteral("/v1/patients/{id}/notes/{note}");
    // Sets the fault for the next write and answers how often the unconfirmed notice was shown up
    // to now. Every lost write adds the same text, so looking for the text alone would succeed at
    // once from the second case on; the tests wait for the count to pass this number.
    const auto lose = [this, &notePath](const QByteArray& method) {
        service().injectFault(method, notePath, { FakeFault::Kind::dropAfterWork });
        return notices().count(ErrorTexts::unconfirmedSave);
    };

    qsizetype told = lose("PUT");
    chooseInMenu(tileWith(tab, "Mari"), "Editar");
    TeamNoteEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TeamNoteEditDialog>()) != nullptr; }));
    // The added word is more than a change to save: the wait after the dialog closes and the
    // delete case below both find the note by it.
    type(dialog->editor()->textEdit(), " Sempre.");
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return notices().count(ErrorTexts::unconfirmedSave) > told; }));
    // The lost answer leaves the dialog open with its text, so it has to be closed by hand, and
    // that is possible only once the save has ended.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Cancelar")->isEnabled(); }));
    // Leaving with unsaved text asks for confirmation. The answer is queued before the click, so
    // it is there when the question comes.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TeamNoteEditDialog>() == nullptr; }));
    EXPECT_TRUE(waitUntil([tab] { return tileWith(tab, "Sempre.") != nullptr; })) << "an edit left after it";

    // One write whose answer is lost: act starts it, and shown tells from the tiles that the list
    // has been read again and reflects it.
    struct Case
    {
        const char* write;
        QByteArray method;
        std::function<void()> act;
        std::function<bool()> shown;
    };
    // The order counts. The pin and the archive act on the same note, and once archived it has no
    // tile left to pin. Each function looks its tile up when it runs, because an earlier case may
    // have replaced the tiles.
    const QList<Case> cases {
        { "pin", "PUT", [tab] { tileWith(tab, "Acompanhante")->pinButton()->click(); },
            [tab] { return isTeamNotePinned(tileWith(tab, "Acompanhante")->note()); } },
        { "archive", "PUT", [tab] { chooseInMenu(tileWith(tab, "Acompanhante"), "Arquivar"); },
            [tab] { return tileWith(tab, "Acompanhante") == nullptr; } },
        { "delete", "DELETE",
            [this, tab] {
                // Deleting asks first, so the yes is queued before the entry is chosen.
                answers().answerNext(confirmDialogKey, true);
                chooseInMenu(tileWith(tab, "Sempre."), "Excluir");
            },
            [tab] { return tileWith(tab, "Sempre.") == nullptr; } },
    };
    for (const Case& lost : cases) {
        SCOPED_TRACE(lost.write);
        told = lose(lost.method);
        lost.act();
        ASSERT_TRUE(waitUntil([&] { return notices().count(ErrorTexts::unconfirmedSave) > told; }));
        // The notice alone says only that the outcome is unknown; the changed tiles prove that the
        // list was read again afterwards.
        EXPECT_TRUE(waitUntil(lost.shown));
    }
}

// "Excluir" chosen again while the first deletion is on its way asks nothing and sends nothing more.
TEST_F(PatientNotesTabTest, ANoteIsDeletedOnceWhateverThePresses)
{
    using namespace std::chrono_literals;
    PatientNotesTab* tab = open();
    TeamNoteTile* tile = tileWith(tab, "Mari");
    ASSERT_TRUE(tile);
    // The id goes through a variant so that a number and a text both give a usable path segment; a
    // JSON value's own toString() is empty for a number.
    const QString path = QStringLiteral("/v1/patients/1/notes/") + tile->note().value("id").toVariant().toString();
    // The answer is held for three seconds, which leaves time to press a second time while the
    // first deletion is still open.
    service().injectFault("DELETE", "/v1/patients/{id}/notes/{note}", { FakeFault::Kind::late, 3000ms });
    answers().answerNext(confirmDialogKey, true);
    chooseInMenu(tile, "Excluir");
    // The second press means something only after the first request has left; before that, the
    // test would not show a deletion under way.
    ASSERT_TRUE(waitUntil([&] { return writes("DELETE", path).size() == 1u; }));
    // This second yes is bait: a repeated question would take it and send another DELETE. Finding
    // it still queued at the end shows that nobody asked.
    answers().answerNext(confirmDialogKey, true);
    // The tiles may be drawn anew meanwhile; the note's stays until the deletion is answered.
    TeamNoteTile* again = tileWith(tab, "Mari");
    ASSERT_TRUE(again);
    chooseInMenu(again, "Excluir");
    // The tile disappears when the held deletion is answered, so the checks after this see the
    // final number of requests.
    ASSERT_TRUE(waitUntil([tab] { return tileWith(tab, "Mari") == nullptr; }));
    EXPECT_EQ(writes("DELETE", path).size(), 1u);
    EXPECT_TRUE(answers().hasPending(confirmDialogKey)) << "the second press asked again";
    // The unused answer is taken out of the queue, where it would otherwise remain for a later
    // question.
    answers().take(confirmDialogKey);
    EXPECT_TRUE(notices().filter("Não foi possível excluir").isEmpty()) << notices().join(u'|').toStdString();
}

// The composer is cleared once its note is stored: what was typed or chosen while it was saving would go
// with it.
TEST_F(PatientNotesTabTest, TheComposerTakesNoEditsWhileItsNoteIsSaving)
{
    using namespace std::chrono_literals;
    PatientNotesTab* tab = open();
    // The tags are awaited before the save, so that a disabled choice below comes from the saving
    // and not from options still on their way.
    ASSERT_TRUE(waitUntil([tab] { return tab->composerTag()->options().size() > 1; }));
    service().injectFault("POST", "/v1/patients/{id}/notes", { FakeFault::Kind::late, 3000ms });
    type(tab->composer()->textEdit(), "Trazer exames");
    ASSERT_TRUE(click(tab, "Anotar"));
    ASSERT_TRUE(waitUntil([this] { return writes("POST", "/v1/patients/1/notes").size() == 1; }));
    // The controls have different types, and a braced list in a for loop needs a single one, so
    // each is cast to QWidget first. These are the inputs whose content would be lost when the
    // composer is cleared.
    for (QWidget* control : { static_cast<QWidget*>(tab->composer()), static_cast<QWidget*>(tab->composerColors()),
             static_cast<QWidget*>(tab->composerTag()), findNamed<QWidget>(tab, "teamNoteInsertTemplate") })
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // The typing is aimed at the disabled editor on purpose. The whole text is compared
    // afterwards, so even one character that got through would show.
    type(tab->composer()->textEdit(), " e a próxima anotação");
    EXPECT_EQ(tab->composer()->controller()->plainText().trimmed().toStdString(), "Trazer exames");

    // Two notes in sight and the new one make three, which marks the end of the save; only then
    // must the composer be empty and open for input again.
    ASSERT_TRUE(waitUntil([tab] { return shownBodies(tab).size() == 3; }));
    EXPECT_TRUE(RichTextEditor::isEmptyController(*tab->composer()->controller()));
    EXPECT_TRUE(tab->composer()->isEnabled());
    EXPECT_TRUE(tab->composerColors()->isEnabled());
}

// A note duplicated while the composer's note travels is not part of it: the copy waits for the save to
// end, then opens the next note, or follows the text kept when the save is refused.
TEST_F(PatientNotesTabTest, ANoteDuplicatedWhileSavingWaitsForTheSaveToEnd)
{
    using namespace std::chrono_literals;
    PatientNotesTab* tab = open();
    const auto composed = [tab] { return tab->composer()->controller()->plainText().trimmed(); };
    // Saves what the composer holds and duplicates another note while the request is out. The text
    // must not change as long as the composer is disabled, and the body sent must not contain the
    // copied words. The caller must have set a delayed answer first, or the save could be over
    // before the copy is made. It returns nothing, as ASSERT requires.
    const auto duplicateWhileSaving = [&](const QString& copied) {
        const QString saved = composed();
        // The count is relative because the helper runs twice: the first run waits for 1 request,
        // the second for 2.
        const size_t posts = writes("POST", "/v1/patients/1/notes").size();
        ASSERT_TRUE(click(tab, "Anotar"));
        ASSERT_TRUE(waitUntil([&] { return writes("POST", "/v1/patients/1/notes").size() == posts + 1; }));
        ASSERT_FALSE(tab->composer()->isEnabled());
        TeamNoteTile* tile = tileWith(tab, copied);
        ASSERT_TRUE(tile);
        chooseInMenu(tile, "Duplicar");
        EXPECT_EQ(composed().toStdString(), saved.toStdString());
        // The composer is enabled again when the save has ended, well or not, so this one wait
        // serves both the stored and the refused note.
        ASSERT_TRUE(waitUntil([tab] { return tab->composer()->isEnabled(); }));
        EXPECT_FALSE(
            writes("POST", "/v1/patients/1/notes").back().json().toObject().value("body").toString().contains(copied));
    };
    type(tab->composer()->textEdit(), "Trazer exames");
    service().injectFault("POST", "/v1/patients/{id}/notes", { FakeFault::Kind::late, 3000ms });
    duplicateWhileSaving("Mari");
    // The save succeeded, so the composer was cleared first and now holds the waiting copy alone,
    // in the colour of the note it came from.
    ASSERT_TRUE(waitUntil([tab] { return shownBodies(tab).size() == 3; }));
    EXPECT_EQ(composed().toStdString(), "Prefere ser chamada de Mari. Confirmar consultas por WhatsApp.");
    EXPECT_EQ(tab->composerColors()->color(), "amarelo");

    // The refusal is held back three seconds as well, to leave the same gap for duplicating. The
    // note being saved this time is the copy left by the first run.
    service().replace("POST", "/v1/patients/{id}/notes",
        FakeAnswer::json(QJsonObject { { "message", "Prontuário bloqueado" } }, 422).after(3000ms));
    duplicateWhileSaving("Acompanhante");
    // Refused: the note stays as it was, with the copy after it.
    EXPECT_TRUE(composed().startsWith("Prefere ser chamada de Mari.")) << composed().toStdString();
    EXPECT_TRUE(composed().endsWith("oferecer água.")) << composed().toStdString();
    // Only the texts are joined. A note has one colour, and that of the latest copy replaces the
    // yellow that was there.
    EXPECT_EQ(tab->composerColors()->color(), "verde");
}

TEST_F(PatientNotesTabTest, DuplicatesIntoTheComposerWithoutSaving)
{
    PatientNotesTab* tab = open();
    ASSERT_TRUE(waitUntil([tab] { return tab->composerTag()->options().size() > 1; }));
    TeamNoteTile* pinned = tileWith(tab, "Mari");
    ASSERT_TRUE(pinned);
    chooseInMenu(pinned, "Duplicar");
    EXPECT_TRUE(tab->composer()->controller()->plainText().contains("Prefere ser chamada de Mari"));
    EXPECT_EQ(tab->composerColors()->color(), "amarelo");
    // Duplicating only fills the composer; a request is due when the user presses "Anotar".
    EXPECT_TRUE(writes("POST", "/v1/patients/1/notes").empty());

    // A note without colour or tag keeps what the composer has.
    tab->composerColors()->swatch("azul")->click();
    // Called directly, with a note that has a null colour and no tag key at all. Both count as
    // nothing to copy, so the blue just chosen stays.
    tab->duplicate(QJsonObject { { "body", "Sem cor nem tag" }, { "color", QJsonValue() } });
    EXPECT_EQ(tab->composerColors()->color(), "azul");
    EXPECT_TRUE(tab->composer()->controller()->plainText().contains("Sem cor nem tag"));
    // This tag was brought by the first copy, and the second one, having none, must not clear it.
    EXPECT_EQ(tab->composerTag()->value().toString(), "701");
}

// Duplicating a note far down the page brings the composer back into view, to review the copy.
TEST_F(PatientNotesTabTest, DuplicatingScrollsTheComposerIntoView)
{
    // Written straight into the store before the tab opens. With the two notes already in sight
    // this makes 14 tiles, enough to make the page taller than its view.
    for (int i = 0; i < 12; ++i)
        devService().store().create("patient_notes",
            { { "patient_id", 1 }, { "body", QStringLiteral("Nota %1").arg(i) }, { "author_name", "Ana Souza" },
                { "created_at", "2026-12-01T12:00:00Z" } });
    auto* area = show(new QScrollArea);
    // The tab takes the width of the scroll area and grows downwards as its tiles arrive, as it
    // would inside a page.
    area->setWidgetResizable(true);
    auto* tab = new PatientNotesTab({ .patientId = "1", .canEdit = true });
    area->setWidget(tab);
    ASSERT_TRUE(waitUntil([tab] { return tab->tiles().size() > 12; }));
    QScrollBar* scroll = area->verticalScrollBar();
    // The range exists only after the layout has grown. With a maximum of 0 the page could not be
    // moved down, and the checks on its way back up would prove nothing.
    ASSERT_TRUE(waitUntil([scroll] { return scroll->maximum() > 0; }));
    scroll->setValue(scroll->maximum());
    TeamNoteTile* last = tab->tiles().last();
    chooseInMenu(last, "Duplicar");
    // Read right after the choice, before the animation has had time to move anything. A jump
    // would already have changed the value here.
    EXPECT_EQ(scroll->value(), scroll->maximum()) << "the page glides to the composer rather than jumping";
    // A function rather than a stored rectangle, because the composer's place in the view changes
    // with every step of the scrolling.
    const auto composer
        = [&] { return QRect(tab->composer()->mapTo(area->viewport(), QPoint(0, 0)), tab->composer()->size()); };
    // Both conditions are needed. The value falls below the maximum with the first step of the
    // glide, and only the animation's disappearance from the scroll bar tells that the page has
    // come to rest.
    ASSERT_TRUE(
        waitUntil([&] { return scroll->value() < scroll->maximum() && !scroll->findChild<QPropertyAnimation*>(); }));
    // In a view 700 px high the composer's top is expected at 70, give or take a pixel of
    // rounding.
    EXPECT_NEAR(composer().top(), area->viewport()->height() / 10, 1) << "a tenth of the view below its top";
    EXPECT_TRUE(area->viewport()->rect().intersects(composer())) << "the composer is in view";
}

// Short of room the colours, the tag and "Inserir modelo" wrap under each other, "Anotar" still at the right.
TEST_F(PatientNotesTabTest, TheComposersToolsWrapAndAnotarKeepsToTheRight)
{
    PatientNotesTab* tab = open();
    ASSERT_TRUE(waitUntil([tab] { return tab->composerTag()->options().size() > 1; }));
    auto* colors = findNamed<QWidget>(tab, "teamNoteColorPicker");
    auto* insert = findNamed<QPushButton>(tab, "teamNoteInsertTemplate");
    auto* create = findNamed<QPushButton>(tab, "teamNoteCreate");
    ASSERT_TRUE(colors && insert && create);
    // The first width has room for one row and the second has not, so the same checks cover both
    // layouts.
    for (const int width : { 1024, 460 }) {
        SCOPED_TRACE(width);
        resizeWindow(width, 700);
        settleLayouts();
        // The three controls may sit in different containers, so their places are comparable only
        // once all are mapped to the window.
        const QRect shownColors(colors->mapTo(&window(), QPoint(0, 0)), colors->size());
        const QRect shownInsert(insert->mapTo(&window(), QPoint(0, 0)), insert->size());
        const QRect shownCreate(create->mapTo(&window(), QPoint(0, 0)), create->size());
        // One comparison for both widths: at 1024 the button must not lie below the colours, at
        // 460 it must.
        EXPECT_EQ(shownInsert.top() > shownColors.bottom(), width < 1024) << "wrapped only when short of room";
        EXPECT_LE(shownCreate.right(), window().width()) << "\"Anotar\" in sight";
        EXPECT_GT(shownCreate.left(), shownInsert.right()) << "at the right of the tools";
        grabToPng(&window(), QStringLiteral("patient_notes_composer_%1").arg(width));
    }
}

TEST_F(PatientNotesTabTest, ArchivesPinsAndShowsTheArchived)
{
    PatientNotesTab* tab = open();
    // The colleague's note: not editable, so only duplicate and archive.
    TeamNoteTile* colleague = tileWith(tab, "Acompanhante");
    ASSERT_TRUE(colleague);
    // The entries depend on who wrote the note: editing and deleting are offered on the user's own
    // note only, archiving and duplicating on a colleague's too.
    EXPECT_EQ(colleague->menuEntries(), QStringList({ "Duplicar", "Arquivar" }));
    EXPECT_EQ(tileWith(tab, "Mari")->menuEntries(), QStringList({ "Editar", "Duplicar", "Arquivar", "Excluir" }));

    chooseInMenu(colleague, "Arquivar");
    ASSERT_TRUE(waitUntil([tab] { return shownBodies(tab).size() == 1; }));
    // The whole object is compared, so the request must carry the one changed field and nothing
    // else that could overwrite the note.
    EXPECT_EQ(
        writes("PUT", "/v1/patients/1/notes/tn2").back().json().toObject(), QJsonObject({ { "archived", true } }));
    // The icon's key is kept now because this button changes its label and icon on the next click.
    // The count is 2: the note just archived and the one that was already.
    const qint64 archiveBox = button(tab, "Ver arquivadas (2)")->icon().cacheKey();
    EXPECT_FALSE(button(tab, "Ver arquivadas (2)")->icon().isNull()) << "the archive box before the count";
    ASSERT_TRUE(click(tab, "Ver arquivadas (2)"));
    // With the archived shown, the one active note and the two archived ones are listed together.
    ASSERT_TRUE(waitUntil([tab] { return shownBodies(tab).size() == 3; }));
    EXPECT_FALSE(button(tab, "Esconder arquivadas")->icon().isNull());
    EXPECT_NE(button(tab, "Esconder arquivadas")->icon().cacheKey(), archiveBox) << "the crossed eye";
    EXPECT_TRUE(teamNoteMetaLine(tileWith(tab, "clareamento")->note()).endsWith("arquivada"));
    chooseInMenu(tileWith(tab, "clareamento"), "Desarquivar");
    // Bringing a note back must send an explicit false; a request without the field would say
    // nothing about the archive.
    ASSERT_TRUE(waitUntil([this] { return !writes("PUT", "/v1/patients/1/notes/tn3").empty(); }));
    EXPECT_EQ(
        writes("PUT", "/v1/patients/1/notes/tn3").back().json().toObject(), QJsonObject({ { "archived", false } }));

    ASSERT_TRUE(waitUntil([tab] { return button(tab, "Esconder arquivadas") != nullptr; }));
    // This note is pinned, so the click takes the pin off. It was the only one, and the divider
    // between pinned and other notes has to go with it.
    tileWith(tab, "Mari")->pinButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !writes("PUT", "/v1/patients/1/notes/tn1").empty(); }));
    EXPECT_EQ(
        writes("PUT", "/v1/patients/1/notes/tn1").back().json().toObject(), QJsonObject({ { "is_pinned", false } }));
    ASSERT_TRUE(waitUntil([tab] { return !tab->findChild<QWidget*>("teamNotePinnedDivider"); }));

    // A refused archive leaves the list as it was.
    service().replace("PUT", "/v1/patients/{id}/notes/{note}", FakeAnswer::json(QJsonObject(), 500));
    chooseInMenu(tileWith(tab, "Mari"), "Arquivar");
    ASSERT_TRUE(waitUntil([this] { return !notices().filter("Não foi possível atualizar").isEmpty(); }));
    // All three notes are still there: a refused change must not take the tile out of the list
    // ahead of the service.
    EXPECT_EQ(shownBodies(tab).size(), 3);
}

TEST_F(PatientNotesTabTest, TheTilesActionsAreIconsWithTheirTips)
{
    // The colour an icon is drawn in: that of its most opaque pixel.
    const auto inkOf = [](const QAbstractButton* button) {
        const QImage image = button->icon().pixmap(QSize(18, 18)).toImage();
        // Starting from full transparency lets the first drawn pixel win. An icon with nothing
        // drawn would give black, which the comparisons with the theme's colours would show.
        QColor ink(0, 0, 0, 0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Pixels at the edge of a shape are blended and partly transparent, so their
                // colour is unreliable; the most opaque one carries the colour the icon was
                // painted with.
                if (image.pixelColor(x, y).alpha() > ink.alpha())
                    ink = image.pixelColor(x, y);
            }
        }
        ink.setAlpha(255);
        return ink.name();
    };
    PatientNotesTab* tab = open();
    TeamNoteTile* pinned = tileWith(tab, "Mari");
    TeamNoteTile* loose = tileWith(tab, "Acompanhante");
    ASSERT_TRUE(pinned && loose);
    for (const TeamNoteTile* tile : { pinned, loose }) {
        EXPECT_TRUE(tile->pinButton()->text().isEmpty());
        EXPECT_FALSE(tile->pinButton()->icon().isNull());
        EXPECT_TRUE(tile->menuButton()->text().isEmpty());
        EXPECT_FALSE(tile->menuButton()->icon().isNull());
        EXPECT_EQ(tile->menuButton()->toolTip(), "Mais");
    }
    EXPECT_EQ(pinned->pinButton()->toolTip(), "Desafixar");
    EXPECT_EQ(loose->pinButton()->toolTip(), "Fixar no topo");
    EXPECT_EQ(inkOf(pinned->pinButton()), appColors().sage600.name()) << "a filled pin in the accent";
    EXPECT_EQ(inkOf(loose->pinButton()), appColors().inkMuted.name()) << "an outlined pin, muted";
    // Different keys mean different images, so the two states can be told apart by shape and not
    // by colour alone.
    EXPECT_NE(pinned->pinButton()->icon().cacheKey(), loose->pinButton()->icon().cacheKey());

    // Four lines are one more than a folded tile shows, so both tiles must offer their arrow. The
    // third argument decides whether the tile starts folded or open.
    const QJsonObject note { { "id", "x" }, { "body", "a\nb\nc\nd" } };
    auto* column = show(new QWidget);
    auto* layout = new QVBoxLayout(column);
    auto* folded = new TeamNoteTile(note, true, false, {}, column);
    auto* open = new TeamNoteTile(note, true, true, {}, column);
    layout->addWidget(folded);
    layout->addWidget(open);
    // Whether a body is long is measured at the tile's real width, so the arrows appear only after
    // the layout has run.
    ASSERT_TRUE(
        waitUntil([folded, open] { return folded->expandButton()->isVisible() && open->expandButton()->isVisible(); }));
    EXPECT_TRUE(folded->expandButton()->text().isEmpty());
    EXPECT_EQ(folded->expandButton()->toolTip(), "Expandir");
    EXPECT_EQ(open->expandButton()->toolTip(), "Recolher");
    EXPECT_NE(folded->expandButton()->icon().cacheKey(), open->expandButton()->icon().cacheKey()) << "opposite arrows";
    grabToPng(&window(), QStringLiteral("patient_notes_tiles"));
}

TEST_F(PatientNotesTabTest, EditsFromItsDialogAndKeepsItOpenOnARefusal)
{
    PatientNotesTab* tab = open();
    ASSERT_TRUE(waitUntil([tab] { return tab->composerTag()->options().size() > 1; }));
    chooseInMenu(tileWith(tab, "Mari"), "Editar");
    TeamNoteEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TeamNoteEditDialog>()) != nullptr; }));
    EXPECT_TRUE(dialog->editor()->controller()->plainText().contains("Prefere ser chamada de Mari"));
    EXPECT_EQ(tagShown(dialog->tagChoice()), "Retorno");
    // Half the window to write in, the tag and colour in sight under it, the whole dialog within the window.
    settleLayouts();
    // 55 per cent of 700 is 385, and 120 are allowed for what surrounds the text, which leaves at
    // least 265 px to write in.
    EXPECT_GE(dialog->editor()->height(), int(700 * 0.55) - 120);
    // A widget that is scrolled or clipped out of sight still counts as visible in Qt. A visible
    // region that is not empty means part of it can really be seen.
    EXPECT_FALSE(dialog->tagChoice()->visibleRegion().isEmpty());
    EXPECT_FALSE(dialog->colorPicker()->visibleRegion().isEmpty());
    EXPECT_FALSE(shows(dialog, "Cor")) << "the colours go without a label";
    EXPECT_LE(dialog->frameGeometry().height(), 700);
    grabToPng(dialog, "team_note_edit_dialog_1024");

    // This refusal and the delay set below work on the same route together: the service answers
    // 422, but only after four seconds.
    service().replace("PUT", "/v1/patients/{id}/notes/{note}",
        FakeAnswer::json(QJsonObject { { "message", "Anotação bloqueada" } }, 422));
    type(dialog->editor()->textEdit(), " Sempre.");
    // Taking the colour away sends it as null, and so the tag.
    dialog->colorPicker()->swatch("amarelo")->click();
    ASSERT_TRUE(chooseOption(dialog->tagChoice(), "Sem tag"));
    // The refusal is held a few seconds: meanwhile the button says it saves and takes no second press.
    service().injectFault("PUT", "/v1/patients/{id}/notes/{note}", { FakeFault::Kind::late, std::chrono::seconds(4) });
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Salvando…") != nullptr; }));
    EXPECT_FALSE(button(dialog, "Salvando…")->isEnabled());
    // The notice marks the end of the held request; the label and the open dialog are checked
    // after it.
    ASSERT_TRUE(waitUntil([this] { return !notices().filter("Não foi possível salvar a anotação").isEmpty(); }));
    EXPECT_TRUE(button(dialog, "Salvar")) << "the label comes back";
    EXPECT_EQ(visibleDialog<TeamNoteEditDialog>(), dialog) << "a refusal keeps the dialog with its text";
    const QJsonObject refused = writes("PUT", "/v1/patients/1/notes/tn1").back().json().toObject();
    // A missing key would read as undefined, which is not equal to null. The check therefore
    // proves that the fields were sent as null, which tells the service to clear them, and not
    // merely left out.
    EXPECT_EQ(refused.value("color"), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(refused.value("tag_id"), QJsonValue(QJsonValue::Null));
    EXPECT_TRUE(refused.value("body").toString().contains("Sempre."));

    // The refusal would go on answering every save, so it is replaced by a handler that writes to
    // the store and returns the stored note. The note's id is the last part of the path, tn1 in
    // this case. Without the write, the list read afterwards would still show the old text.
    service().replace("PUT", "/v1/patients/{id}/notes/{note}", [this](const RecordedRequest& request) {
        const QJsonObject body = request.json().toObject();
        const auto stored = devService().store().update("patient_notes", request.path.section('/', -1),
            { { "body", body.value("body") }, { "color", body.value("color") }, { "tag", QJsonValue() } });
        return FakeAnswer::json(QJsonObject { { "note", stored.value_or(QJsonObject()) } });
    });
    dialog->colorPicker()->swatch("verde")->click();
    // The dialog still holds the text from the refused attempt, so the second save sends it
    // without any new typing.
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TeamNoteEditDialog>() == nullptr; }));
    ASSERT_TRUE(waitUntil([tab] { return tileWith(tab, "Sempre.") != nullptr; }));
    EXPECT_EQ(tileWith(tab, "Sempre.")->note().value("color"), "verde");
}

TEST_F(PatientNotesTabTest, StoredMarkupIsCleanedWhenShownAndEdited)
{
    // The body is changed in the store before the tab opens, so the first load already delivers
    // the markup.
    devService().store().update("patient_notes", "tn2",
        { { "body", "<p>Oi<script>alert(1)</script><img src=\"http://x.invalid/a.png\" onerror=\"x()\"></p>" } });
    PatientNotesTab* tab = open();
    TeamNoteTile* tile = tileWith(tab, "Oi");
    ASSERT_TRUE(tile);
    const auto* body = tile->findChild<RichContentPreview*>("teamNoteBody");
    ASSERT_TRUE(body);
    // A script's content must not turn up as ordinary text either, which would happen if only its
    // tags were taken away.
    EXPECT_FALSE(shows(tab, "alert(1)"));
    devService().store().update("patient_notes", "tn1", { { "body", "<p>Mari<script>alert(2)</script></p>" } });
    // Covers the other way a stored body travels: not into a tile but into the composer's editor,
    // from where it could be saved again.
    tab->duplicate(QJsonObject { { "body", "<p>Mari<script>alert(2)</script></p>" } });
    EXPECT_FALSE(tab->composer()->controller()->plainText().contains("alert"));
}

TEST_F(PatientNotesTabTest, WithoutTheRightOnlyReads)
{
    PatientNotesTab* tab = open(false);
    // Without the right to write there is no composer at all rather than a disabled one, so code
    // that uses composer() has to expect null.
    EXPECT_EQ(tab->composer(), nullptr);
    for (const TeamNoteTile* tile : tab->tiles()) {
        EXPECT_EQ(tile->menuButton(), nullptr);
        // The pin stays on the tile because it also tells that a note is pinned; it just cannot be
        // pressed.
        EXPECT_FALSE(tile->pinButton()->isEnabled());
    }
}

TEST_F(PatientNotesTabTest, TheFullFormStandsOnACardAndTheCompactOneIsBare)
{
    for (const bool compact : { false, true }) {
        SCOPED_TRACE(compact ? "compact" : "full");
        PatientNotesTab* tab = open(true, compact);
        settleLayouts();
        const QImage shown = tab->grab().toImage();
        // Inside the frame, in the margin above the heading: the card's surface, or nothing of the tab's own.
        const QColor inside = shown.pixelColor(QPoint(8, 8) * shown.devicePixelRatio());
        // One comparison for both forms: the full one must show an opaque pixel in the surface
        // colour there, the compact one must not.
        EXPECT_EQ(inside.alpha() == 255 && inside.rgb() == appColors().surface.rgb(), !compact);
        const QWidget* heading = compact ? nullptr : button(tab, "Ver arquivadas (1)");
        const auto* header = tab->findChild<PageHeader*>();
        EXPECT_EQ(header != nullptr, !compact) << "the full form's heading is the kit's page header";
        if (header) {
            EXPECT_EQ(header->title(), "Anotações");
            // The cast only matches the type of the list that is searched; the button itself is
            // not changed.
            EXPECT_TRUE(header->actions().contains(const_cast<QWidget*>(heading))) << "the toggle in its actions";
        }
        if (heading) {
            const QPoint at = heading->mapTo(tab, QPoint(0, 0));
            EXPECT_GE(at.y(), 16) << "16 px of the card's margin";
            // The space to the right of the button may be the margin of 16 px, the room kept for
            // the card's shadow and 2 px of tolerance, so the button must reach the card's right
            // side.
            EXPECT_LE(tab->width() - (at.x() + heading->width()), 16 + AppSurfaceCard::shadowMargins.right() + 2);
        }
        grabToPng(&window(), QStringLiteral("patient_notes_card_%1").arg(compact ? "compact" : "full"));
    }
}

TEST_F(PatientNotesTabTest, TheCompactFormHasNoFiltersNorArchivedToggle)
{
    PatientNotesTab* tab = open(true, true);
    EXPECT_TRUE(shows(tab, "Notas da equipe"));
    EXPECT_EQ(button(tab, "Ver arquivadas (1)"), nullptr);
    EXPECT_EQ(tab->findChild<QWidget*>("teamNoteFilters"), nullptr);
    // The compact form has no tag choice, so composerTag() is null there, and callers have to
    // allow for it.
    EXPECT_EQ(tab->composerTag(), nullptr);

    // No tag choice here, yet a duplicated note's tag goes out with the copy.
    ASSERT_TRUE(tileWith(tab, "Mari"));
    chooseInMenu(tileWith(tab, "Mari"), "Duplicar");
    ASSERT_TRUE(click(tab, "Anotar"));
    ASSERT_TRUE(waitUntil([this] { return !writes("POST", "/v1/patients/1/notes").empty(); }));
    // The tag came with the copied note, and the composer must remember it although it has no
    // field to show it in.
    EXPECT_EQ(writes("POST", "/v1/patients/1/notes").back().json().toObject().value("tag_id"), "701");
}

TEST_F(PatientNotesTabTest, FiltersByAuthorAndTag)
{
    PatientNotesTab* tab = open();
    // The authors offered come with the notes, so their chips may appear a little after the tab
    // itself is ready.
    ASSERT_TRUE(waitUntil([tab] { return button(tab, "Carla Recepção") != nullptr; }));
    ASSERT_TRUE(click(tab, "Carla Recepção"));
    ASSERT_TRUE(waitUntil([tab] { return shownBodies(tab).size() == 1; }));
    // The author is part of the request: the service does the filtering, and the tab does not
    // merely hide tiles it already has.
    EXPECT_EQ(writes("GET", "/v1/patients/1/notes").back().queryValue("author_id"), "2");
    // The chosen author stays offered, to clear the filter.
    ASSERT_TRUE(waitUntil([tab] { return button(tab, "Carla Recepção") != nullptr; }));
    // The button is looked up again, because the strip of chips may have been built anew when the
    // filtered list came in.
    const auto* chosen = qobject_cast<ConversationFilterChip*>(button(tab, "Carla Recepção"));
    ASSERT_TRUE(chosen) << "the kit's filter chip";
    EXPECT_TRUE(chosen->isSelected()) << "shown chosen";
    EXPECT_FALSE(qobject_cast<ConversationFilterChip*>(button(tab, "Retorno"))->isSelected());
    EXPECT_EQ(qobject_cast<ConversationFilterChip*>(button(tab, "Retorno"))->iconName(), "sell");
    EXPECT_EQ(chosen->iconName(), "person");
    // A second click on the chosen chip removes the filter, which brings both notes back. Only
    // after that is the tag tried, so each filter is checked alone.
    ASSERT_TRUE(click(tab, "Carla Recepção"));
    ASSERT_TRUE(waitUntil([tab] { return shownBodies(tab).size() == 2; }));
    ASSERT_TRUE(waitUntil([tab] { return button(tab, "Retorno") != nullptr; }));

    ASSERT_TRUE(click(tab, "Retorno"));
    ASSERT_TRUE(waitUntil([tab] { return shownBodies(tab).size() == 1; }));
    EXPECT_EQ(writes("GET", "/v1/patients/1/notes").back().queryValue("tag_id"), "701");
}

TEST_F(PatientNotesTabTest, TheFiltersWrapWhenShortOfRoomAndStayInSight)
{
    // Enough tags that the chips, the authors and the period cannot share one line of a narrow tab.
    for (const QString& name : { "Financeiro", "Comportamento", "Preferências de horário", "Alergias" })
        devService().store().create("medical_record_tags", { { "name", name }, { "record_type", "annotation" } });
    resizeWindow(700, 700);
    PatientNotesTab* tab = open();
    ASSERT_TRUE(waitUntil([tab] { return button(tab, "Alergias") != nullptr && button(tab, "Carla Recepção"); }));
    settleLayouts();
    // The tab's own rectangle in window coordinates is the limit for every control, so all of them
    // are mapped the same way before comparing.
    const QRect room(tab->mapTo(&window(), QPoint(0, 0)), tab->size());
    QList<QWidget*> controls { tab->periodFilter() };
    for (const char* label :
        { "Retorno", "Financeiro", "Comportamento", "Preferências de horário", "Alergias", "Carla Recepção" })
        controls.append(button(tab, label));
    int lowest = 0;
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        const QRect shown(control->mapTo(&window(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(control->isVisible());
        EXPECT_LE(shown.right(), room.right()) << "within the tab";
        // The size hint is the width a control needs for its whole label. Anything less would mean
        // the row was squeezed instead of wrapped.
        EXPECT_GE(shown.width(), control->sizeHint().width()) << "never squeezed";
        lowest = std::max(lowest, shown.top());
    }
    // It is enough that one control starts lower than the first tag's chip; the test does not fix
    // which of them moves to the next line.
    EXPECT_GT(lowest, button(tab, "Retorno")->mapTo(&window(), QPoint(0, 0)).y()) << "wrapped onto a second line";
    grabToPng(&window(), QStringLiteral("patient_notes_filters_700"));

    // A chip of the wrapped strip still filters.
    ASSERT_TRUE(click(tab, "Retorno"));
    ASSERT_TRUE(
        waitUntil([this] { return writes("GET", "/v1/patients/1/notes").back().queryValue("tag_id") == "701"; }));
}

TEST_F(PatientNotesTabTest, MetaLineOnTheClinicClock)
{
    // 02:30 UTC on the 16th is 23:30 of the 15th at the clinic.
    EXPECT_EQ(teamNoteMetaLine(QJsonObject { { "author_name", "Ana" }, { "created_at", "2026-12-16T02:30:00Z" },
                  { "tag", QJsonObject { { "name", "Retorno" } } }, { "archived_at", "2026-12-16T03:00:00Z" } }),
        "Ana · 15/12/2026 23:30 · Retorno · arquivada");
    // A null archive time means the note is not archived. With no author, date or tag either, the
    // line must be empty, without stray separators.
    EXPECT_EQ(teamNoteMetaLine(QJsonObject { { "archived_at", QJsonValue() } }), "");
}

TEST_F(PatientNotesTabTest, AFailedLoadShowsTheReasonAndRetries)
{
    // Replaced before the tab opens, so that its very first load fails.
    service().replace("GET", "/v1/patients/{id}/notes", FakeAnswer::json(QJsonObject(), 500));
    PatientNotesTab* tab = open();
    ASSERT_TRUE(waitUntil([tab] { return shows(tab, "Erro ao carregar as anotações"); }));
    // A failed load must not look like a patient without notes, since the reader would take that
    // as a fact.
    EXPECT_FALSE(shows(tab, "Nenhuma anotação ainda."));
    // The retry is answered with an empty list, which also shows that the error text gives way to
    // the one for no notes.
    service().replace("GET", "/v1/patients/{id}/notes",
        FakeAnswer::json(QJsonObject { { "notes", QJsonArray() }, { "archived_count", 0 } }));
    ASSERT_TRUE(click(tab, "Tentar novamente"));
    ASSERT_TRUE(waitUntil([tab] { return shows(tab, "Nenhuma anotação ainda."); }));
}

// Whether a body counts as long is measured at the tile's width: a long line wraps past three lines in a
// narrow side panel and fits in a wide tab; four short lines are long at any width.
TEST_F(PatientNotesTabTest, ALongBodyIsMeasuredAtTheTilesWidth)
{
    // The sentence is 70 characters long with its closing space, so three of them make 210: too
    // much for three lines of 280 px, but not for 1000 px.
    const QString line = QStringLiteral("Paciente prefere horários no fim da tarde e pede lembrete na véspera. ");
    // A body, the width it is laid out at, and whether it must be cut there.
    struct Case
    {
        const char* what;
        QString body;
        int width;
        bool cut;
    };
    const Case cases[] = {
        { "one long line, narrow", line.repeated(3), 280, true },
        { "the same line, wide", line.repeated(3), 1000, false },
        { "three short lines", QStringLiteral("a\nb\nc"), 280, false },
        { "four short lines", QStringLiteral("a\nb\nc\nd"), 1000, true },
    };
    auto* column = show(new QWidget);
    auto* layout = new QVBoxLayout(column);
    std::vector<TeamNoteTile*> tiles;
    for (const Case& c : cases) {
        tiles.push_back(new TeamNoteTile(QJsonObject { { "id", "x" }, { "body", c.body } }, true, false, {}, column));
        // The width is fixed and the tile aligned to the left, so the layout cannot stretch it to
        // the column and change what is measured.
        tiles.back()->setFixedWidth(c.width);
        layout->addWidget(tiles.back(), 0, Qt::AlignLeft);
    }
    // The tiles were added in the order of the cases, so the same index gives a tile and what is
    // expected of it.
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Case& c = cases[i];
        TeamNoteTile* tile = tiles[i];
        // The tile measures its body at the width it really has, so both its visibility and its
        // final width are awaited before the arrow is checked.
        ASSERT_TRUE(waitUntil([tile, &c] { return tile->isVisible() && tile->width() == c.width; })) << c.what;
        EXPECT_EQ(tile->expandButton()->isVisible(), c.cut) << c.what;
        // A cut body is shown through the preview's inline text, which stays empty when the whole
        // body fits.
        EXPECT_EQ(tile->body()->inlineText().isEmpty(), !c.cut) << c.what << ": a cut body is the compact text";
    }
}

// Needs no window or service: the rules for sorting, colours and authors are called directly on
// JSON.
TEST(TeamNoteRules, SortingColoursAndMeta)
{
    const JsonList notes {
        QJsonObject { { "id", "a" }, { "created_at", "2026-12-01T10:00:00Z" } },
        QJsonObject { { "id", "b" }, { "created_at", "2026-12-03T10:00:00Z" }, { "is_pinned", true } },
        QJsonObject { { "id", "c" }, { "created_at", "2026-12-05T10:00:00Z" } },
        QJsonObject { { "id", "d" }, { "created_at", "2026-12-04T10:00:00Z" }, { "is_pinned", "true" } },
    };
    QStringList order;
    for (const QJsonObject& note : sortedTeamNotes(notes))
        order.append(note.value("id").toString());
    // The one pinned note leads although it is not the newest. The rest go from newest to oldest,
    // the 5th, the 4th and the 1st, and the note whose pin is the text "true" is sorted among them
    // as not pinned.
    EXPECT_EQ(order, QStringList({ "b", "c", "d", "a" })) << "only a true is a pin";

    struct ColourCase
    {
        QJsonValue key;
        bool known;
    };
    // Besides a colour outside the palette, a null and a number are tried, because the key comes
    // from JSON and need not be text.
    for (const ColourCase& c : { ColourCase { "amarelo", true }, ColourCase { "roxo", true },
             ColourCase { "laranja", false }, ColourCase { QJsonValue(), false }, ColourCase { 3, false } })
        EXPECT_EQ(teamNoteColor(c.key).has_value(), c.known) << c.key.toVariant().toString().toStdString();

    // The ids 2 and "2" are the same author, and the name read last is kept. The author with an
    // empty name is left out, so a single entry remains.
    const auto authors = teamNoteAuthors({ QJsonObject { { "author_id", 2 }, { "author_name", "Carla" } },
        QJsonObject { { "author_id", 1 }, { "author_name", "" } },
        QJsonObject { { "author_id", "2" }, { "author_name", "Carla R." } } });
    ASSERT_EQ(authors.size(), 1u);
    EXPECT_EQ(authors.front().second, "Carla R.");
}

} // namespace

namespace {

TEST_F(PatientNotesTabTest, APeriodAsksForItsDaysAndAllAsksForNone)
{
    PatientNotesTab* tab = open();
    ASSERT_TRUE(tab->periodFilter());
    EXPECT_TRUE(tab->periodFilter()->isVisible());
    // The missing key is what is checked: an empty "from" would still be a filter sent to the
    // service.
    EXPECT_FALSE(service().requestsTo("GET", "/v1/patients/1/notes").back().query.hasQueryItem("from"));

    // The last ten days hold only the colleague's recent note (tn2, three days old).
    const QDate today = wallClock().now().date();
    // The filter's signal is emitted by hand with ready-made dates, so the test covers what the
    // tab does with a choice and not how the filter's own menu works.
    Q_EMIT tab->periodFilter()->selectionChanged({ QStringLiteral("custom"), today.addDays(-10), today });
    // Status and count are awaited together: right after the signal the old list may still be
    // ready, with its two tiles.
    ASSERT_TRUE(
        waitUntil([tab] { return tab->notesState().status() == LoadStatus::ready && tab->tiles().size() == 1; }));
    const RecordedRequest asked = service().requestsTo("GET", "/v1/patients/1/notes").back();
    EXPECT_EQ(asked.queryValue("from"), today.addDays(-10).toString(Qt::ISODate));
    EXPECT_EQ(asked.queryValue("to"), today.toString(Qt::ISODate));

    // "all" comes without dates, and the empty dates must leave the keys out of the request
    // instead of sending them blank.
    Q_EMIT tab->periodFilter()->selectionChanged({ QStringLiteral("all"), {}, {} });
    ASSERT_TRUE(
        waitUntil([tab] { return tab->notesState().status() == LoadStatus::ready && tab->tiles().size() == 2; }));
    EXPECT_FALSE(service().requestsTo("GET", "/v1/patients/1/notes").back().query.hasQueryItem("from"));
}

} // namespace

namespace {

TEST_F(PatientNotesTabTest, InsertsAPublishedTemplateWithThePatientsName)
{
    PatientNotesTab* tab = openForMaria();
    ASSERT_TRUE(tab);
    auto* insert = findNamed<QPushButton>(tab, "teamNoteInsertTemplate");
    ASSERT_TRUE(insert);
    // Each published template is offered with a document's icon.
    QTest::mouseClick(insert, Qt::LeftButton);
    QMenu* offered = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (offered = visibleDialog<QMenu>()) != nullptr; }));
    ASSERT_FALSE(offered->actions().isEmpty());
    for (const QAction* action : offered->actions())
        EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
    // The menu looked at is closed and gone before chooseMenuEntry() opens it again, so the choice
    // is not made in a leftover one.
    offered->close();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<QMenu>() == nullptr; }));
    ASSERT_TRUE(chooseMenuEntry(insert, "Nota rápida"));
    // Choosing an entry does not insert at once: the template is read from the service and its
    // variables filled first, so the text is awaited.
    ASSERT_TRUE(waitUntil([tab] {
        return RichTextEditor::plainTextFromController(*tab->composer()->controller())
            .contains("Contato com Maria Aparecida da Silva:");
    })) << RichTextEditor::plainTextFromController(*tab->composer()->controller()).toStdString();
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/1/notes").empty()) << "nothing is sent before Anotar";

    // Only the reading of a single template fails now, while the list still offers it, as when a
    // template is removed between the two.
    service().replace(
        "GET", "/v1/documents/{id}", FakeAnswer::json(QJsonObject { { "message", "Modelo removido" } }, 404));
    ASSERT_TRUE(chooseMenuEntry(insert, "Evolução padrão"));
    ASSERT_TRUE(waitUntil([this] { return !notices().filter("Erro ao inserir modelo").isEmpty(); }));

    // The button reads the list at each press, so the emptied answer takes effect without opening
    // the tab again. A notice then replaces a menu that would have nothing in it.
    service().replace("GET", "/v1/documents", FakeAnswer::json(QJsonObject { { "documents", QJsonArray() } }));
    QTest::mouseClick(insert, Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains("Nenhum modelo criado ainda. Crie um em Configurações > Modelos."); }));
    EXPECT_EQ(visibleDialog<QMenu>(), nullptr);
}

// A template stored as plain text goes in with its variables filled; one that fills to nothing adds nothing and
// says nothing. A name with "&" is offered as written, without a shortcut letter.
TEST_F(PatientNotesTabTest, PlainTextTemplatesAndNamesWithAnAmpersand)
{
    QStringList paths;
    for (const auto& [title, body] :
        { std::pair { "Retorno & alta", "Alta de {{nome_paciente}}" }, std::pair { "Em branco", "   " } }) {
        // The stored delta is deliberately text that is no delta, which leaves the plain body as
        // the only content to insert. The second body has nothing but blanks.
        const QJsonObject stored = devService().store().create("documents",
            { { "title", title }, { "status", "published" }, { "patient_id", QJsonValue() }, { "body", body },
                { "body_delta", "não é um delta" } });
        // The paths are kept in the order of creation, so the last one belongs to the blank
        // template, whose request is awaited below.
        paths.append("/v1/documents/" + jsonIdAsString(stored.value(u"id")).value_or(QString()));
    }
    PatientNotesTab* tab = openForMaria();
    ASSERT_TRUE(tab);
    auto* insert = findNamed<QPushButton>(tab, "teamNoteInsertTemplate");
    ASSERT_TRUE(insert);
    // Opens the menu and picks the entry by the name a user would read, answering false when no
    // menu or no such entry appears.
    const auto chooseShown = [insert](const QString& shown) {
        QTest::mouseClick(insert, Qt::LeftButton);
        QMenu* menu = nullptr;
        if (!waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }))
            return false;
        for (QAction* action : menu->actions()) {
            // Qt's iconText() drops a single "&" and turns a doubled one into one. It matches
            // "Retorno & alta" only if the menu's text has the sign doubled, that is, if it is
            // displayed instead of marking a shortcut.
            if (action->iconText() == shown) {
                menu->close();
                action->trigger();
                return true;
            }
        }
        menu->close();
        return false;
    };
    ASSERT_TRUE(chooseShown("Retorno & alta")) << "the entry does not read as the template's name";
    const auto composed = [tab] { return RichTextEditor::plainTextFromController(*tab->composer()->controller()); };
    ASSERT_TRUE(waitUntil([&] { return composed().contains("Alta de Maria Aparecida da Silva"); }))
        << composed().toStdString();

    const QString before = composed();
    ASSERT_TRUE(chooseShown("Em branco"));
    // A blank template changes nothing on the screen, so its request is the only sign that it was
    // read at all.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("GET", paths.last()).empty(); }));
    settleLayouts();
    EXPECT_EQ(composed(), before);
    EXPECT_TRUE(notices().filter("Erro ao inserir modelo").isEmpty());
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/1/notes").empty());
}

} // namespace

namespace {

// Adds a working tag manager to the notes' fixture. The tab reaches the manager through a hook and
// not directly, so without this setup the tag choices would have no manage entry.
class PatientNoteTagsTest : public PatientNotesTabTest
{
protected:
    void SetUp() override
    {
        PatientNotesTabTest::SetUp();
        // The hook is set here, before a test opens its tab, because the tag choice depends on it
        // to offer the entry.
        readProvider(medicalRecordHooksProvider).manageRecordTags = [](QWidget* context, QString recordType) {
            return showRecordTagsManager(context, std::move(recordType));
        };
    }

    // Opens the choice's menu and answers its manage entry, or null when it has none.
    static AppManageEntry* manageEntryOf(AppSelectField* choice)
    {
        // The choice's menu stays open when this returns, because the entry belongs to it. The
        // caller either clicks the entry or closes the menu itself.
        choice->open();
        AppSelectSearchMenu* menu = nullptr;
        if (!waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }))
            return nullptr;
        return menu->findChild<AppManageEntry*>();
    }

    // The record tags' manager shown over everything, once its tags are read.
    static RecordTagsTab* shownManager()
    {
        // The manager's dialog is recognised among the top-level windows by its object name, and
        // the tab of tags is then taken from inside it. Waiting for its ready state lets callers
        // read the tags at once.
        RecordTagsTab* tags = nullptr;
        waitUntil([&tags] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible() && widget->objectName() == u"appManageDialog")
                    tags = widget->findChild<RecordTagsTab*>();
            }
            return tags && tags->state().status() == LoadStatus::ready;
        });
        return tags;
    }

    // All labels in the order offered, "Sem tag" included, so a comparison covers that first entry
    // too.
    static QStringList labelsOf(const AppSelectField* choice)
    {
        QStringList labels;
        for (const AppSelectOption& option : choice->options())
            labels.append(option.label);
        return labels;
    }

    // The tags' tab is only the content; its window is the dialog, and rejecting that ends it as
    // leaving without a choice does. The tag choices read their tags again after this.
    static void closeManager(RecordTagsTab* tags) { static_cast<QDialog*>(tags->window())->reject(); }
};

// "Gerenciar tags" opens the clinic's note tags; a tag made there is offered by the composer once the
// manager closed, and a tag removed there leaves the edit dialog's choice (and the note loses it).
TEST_F(PatientNoteTagsTest, TheTagChoicesManageTheNoteTags)
{
    PatientNotesTab* tab = open();
    ASSERT_TRUE(waitUntil([tab] { return tab->composerTag()->isVisible(); }));
    AppManageEntry* entry = manageEntryOf(tab->composerTag());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), "Gerenciar tags");
    ASSERT_TRUE(entry->isEnabled());
    entry->click();
    RecordTagsTab* tags = shownManager();
    ASSERT_TRUE(tags);
    // The request must name the notes' kind, or the manager would list tags that belong to other
    // parts of the record.
    EXPECT_EQ(
        service().requestsTo("GET", "/v1/settings/medical-record-tags").back().queryValue("record_type"), "annotation");
    QStringList listed;
    for (const QJsonObject& tag : tags->tags())
        listed.append(tag.value("name").toString());
    EXPECT_EQ(listed, QStringList { "Retorno" }) << "only the notes' kind";
    grabToPng(tags->window(), "team_note_tags_manager");
    ASSERT_TRUE(click(tags, "Nova tag"));
    RecordTagDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] { return (form = visibleDialog<RecordTagDialog>()) != nullptr; }));
    type(form->nameField(), "Urgente");
    ASSERT_TRUE(click(form, "Salvar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<RecordTagDialog>() == nullptr; }));
    // The form does not ask for a kind, so the manager has to add the one it was opened for;
    // otherwise the new tag would not be offered for notes.
    EXPECT_EQ(
        service().requestsTo("POST", "/v1/settings/medical-record-tags").back().json()["record_type"], "annotation");
    closeManager(tags);

    // The composer was open all the while and learns of the new tag only after the manager closes,
    // hence the wait.
    ASSERT_TRUE(waitUntil([tab] { return labelsOf(tab->composerTag()).contains("Urgente"); }));
    ASSERT_TRUE(chooseOption(tab->composerTag(), "Urgente"));
    type(tab->composer()->textEdit(), "Confirmar horário");
    ASSERT_TRUE(click(tab, "Anotar"));
    ASSERT_TRUE(waitUntil([this] { return !writes("POST", "/v1/patients/1/notes").empty(); }));
    // The id is given by the service when the tag is made, so it is read from the options, where
    // the new tag stands last.
    const QString urgent = tab->composerTag()->options().last().value.toString();
    EXPECT_EQ(writes("POST", "/v1/patients/1/notes").back().json().toObject().value("tag_id"), urgent);

    // From the edit dialog: "Retorno" goes away while the manager is open.
    chooseInMenu(tileWith(tab, "Mari"), "Editar");
    TeamNoteEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TeamNoteEditDialog>()) != nullptr; }));
    EXPECT_EQ(tagShown(dialog->tagChoice()), "Retorno");
    // The entry is fetched anew from the dialog's own choice; the earlier one belonged to the
    // composer's menu.
    entry = manageEntryOf(dialog->tagChoice());
    ASSERT_TRUE(entry);
    entry->click();
    tags = shownManager();
    ASSERT_TRUE(tags);
    // Removed in the store, behind the manager's back. The choices can therefore notice it only by
    // reading the tags again when the manager closes.
    ASSERT_TRUE(devService().store().remove("medical_record_tags", "701"));
    closeManager(tags);
    ASSERT_TRUE(waitUntil([dialog] { return !labelsOf(dialog->tagChoice()).contains("Retorno"); }));
    EXPECT_EQ(labelsOf(dialog->tagChoice()), QStringList({ "Sem tag", "Urgente" }));
    // The chosen tag no longer exists, so the choice falls back to "Sem tag" instead of keeping an
    // id without a label.
    EXPECT_EQ(tagShown(dialog->tagChoice()), "Sem tag");
    EXPECT_EQ(labelsOf(tab->composerTag()), QStringList({ "Sem tag", "Urgente" })) << "the composer too";
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TeamNoteEditDialog>() == nullptr; }));
    // Saving without touching the tag sends null, so the note does not go on pointing to the
    // removed one.
    EXPECT_EQ(writes("PUT", "/v1/patients/1/notes/tn1").back().json().toObject().value("tag_id"),
        QJsonValue(QJsonValue::Null));
}

TEST_F(PatientNoteTagsTest, OnlyThoseWhoMayChangeTheSettingsManageAndWithoutAManagerThereIsNoEntry)
{
    // This user may write notes, so the composer and its tag choice are there, but has no right
    // over the clinic's settings. The user is changed before the tab opens.
    changeUser(QJsonObject { { "role", "member" }, { "permissions", QJsonArray { "medical_records.write" } } });
    PatientNotesTab* tab = open();
    ASSERT_TRUE(waitUntil([tab] { return tab->composerTag()->isVisible(); }));
    AppManageEntry* entry = manageEntryOf(tab->composerTag());
    ASSERT_TRUE(entry);
    // The entry stays in the menu, disabled and with the reason as its text, so the user learns
    // why it cannot be used.
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_EQ(entry->text(), QString::fromUtf8("Sem permissão para gerenciar"));
    // manageEntryOf() left this menu open; it is closed before the second tab is shown.
    visibleDialog<AppSelectSearchMenu>()->reject();

    // An empty function means the application offers no manager. This is a different case from a
    // missing right: the entry must be absent, not disabled.
    readProvider(medicalRecordHooksProvider).manageRecordTags = {};
    auto* plain = show(new PatientNotesTab({ .patientId = "1", .canEdit = true }));
    ASSERT_TRUE(waitUntil([plain] { return plain->composerTag()->isVisible(); }));
    EXPECT_FALSE(plain->composerTag()->isSearchable()) << "a bare drop-down without a manage entry";
}

} // namespace
