// The record page's history tab with the note composer beside it: the composer is there for those who may
// write notes, detaching it leaves a card that brings the text back, and a saved note reloads the page.

#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_theme.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "features/clinical_history/widgets/clinical_history_panel.h"
#include "features/clinical_history/widgets/history_timeline_delegate.h"
#include "features/clinical_history/widgets/history_timeline_list.h"
#include "features/clinical_history/widgets/record_edit_dialog.h"
#include "features/clinical_history/widgets/record_view_card.h"
#include "features/clinical_history/widgets/record_view_dialog.h"
#include "features/clinical_notes/clinical_notes_panels.h"
#include "features/clinical_notes/widgets/evolution_composer.h"
#include "features/clinical_notes/widgets/evolution_sheet_dialog.h"
#include "features/clinical_notes/widgets/history_with_notes.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/medical_records/medical_record_slots.h"
#include "features/medical_records/medical_record_state.h"
#include "features/medical_records/screens/medical_record_screen.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include "cut_texts.h"
#include "keyboard_focus.h"
#include "restyle_counter.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the patient record page against a fake service with real mouse clicks, typing and window
// sizes, and checks what the history tab does with notes. The usual path is open(), which builds
// the page for patient 1 and waits for its composer, then sheet(), which plays a row action of the
// evolution sheet, then shownCard(), which says whether a note is open beside the history. The
// fake service, the record store and the editor dock are shared state: a test sets the user and
// the stored data before the page is built, and TearDown empties the dock while the providers
// still live. Since the page works through the event loop, most results are waited for rather than
// read at once.
class HistoryWithNotesTest : public ScreenTest
{
protected:
    // The base set-up goes first, because the window and the fake service used below belong to it.
    // Both answers are in place before a test builds a page, so the first load already gets them.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        service().replace(
            "GET", "/v1/treatment-plans/final-stretch", FakeAnswer::json(QJsonObject { { "rows", QJsonArray() } }));
        // With no stored filter the history starts unfiltered. The demo user's own defaults would
        // narrow it to one sub-tab and two categories, and the entry counts the tests expect would
        // no longer hold.
        service().replace(
            "GET", "/v1/record-filter-preferences", FakeAnswer::json(QJsonObject { { "filters", QJsonObject() } }));
    }

    void TearDown() override
    {
        // A test that stops between detaching the composer and bringing it back leaves it in the
        // dock. It is cleared here, while scope() can still be read.
        scope().read(floatingEditorDockProvider).clear();
        // The dock lets its closed views go on the next turn of the event loop: before the providers do.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenTest::TearDown();
    }

    // Needs a user who may write notes, since it waits for the composer. The wait is an EXPECT
    // because a fatal assertion cannot be used in a function that returns a value: when no
    // composer comes, the test is marked failed but the caller still gets the page and goes on.
    MedicalRecordScreen* open()
    {
        session();
        MedicalRecordSlots recordSlots;
        recordSlots.tabs[MedicalRecordTab::history] = createHistoryWithNoteComposer;
        MedicalRecordRoute route;
        route.patientId = QStringLiteral("1");
        auto* screen = show(new MedicalRecordScreen(route, std::move(recordSlots)));
        EXPECT_TRUE(waitUntil([screen] { return screen->findChild<EvolutionComposer*>() != nullptr; }));
        return screen;
    }

    // Hands the evolution sheet's row action back, as if the user chose it there.
    void sheet(MedicalRecordScreen* screen, const char* action, const char* id)
    {
        // The answer is queued under the dialog's key before the click. The click is what asks for
        // it, so an answer queued afterwards would come too late.
        answers().answerNext(EvolutionSheetDialog::dialogKey,
            QVariant::fromValue(EvolutionSheetAction { QString::fromLatin1(action), QString::fromLatin1(id) }));
        QTest::mouseClick(findNamed<AppIconButton>(screen, "openEvolutionSheet"), Qt::LeftButton);
    }

    // findChild also returns hidden widgets, so a card that exists but does not show counts as
    // none. Tests can then wait for null to mean "closed", whether the card was hidden or
    // destroyed.
    static RecordViewCard* shownCard(QWidget* screen)
    {
        auto* card = screen->findChild<RecordViewCard*>();
        return card && card->isVisible() ? card : nullptr;
    }
};

} // namespace

// Side by side, the history and the composer are made where they show, not moved there.
TEST_F(HistoryWithNotesTest, TheHistoryAndComposerAreStyledOnlyWhereTheyShow)
{
    // The theme and the session are set up before the counter exists, so styling they may set off
    // is not counted against the page.
    scope().read(appThemeProvider);
    session();
    const RestyleCounter counter;
    MedicalRecordSlots recordSlots;
    recordSlots.tabs[MedicalRecordTab::history] = createHistoryWithNoteComposer;
    MedicalRecordRoute route;
    route.patientId = QStringLiteral("1");
    // Unlike in open(), the page gets its parent at construction. A widget tree built without a
    // parent and moved under one later is styled again by Qt, and the counter would report that.
    auto* screen = show(new MedicalRecordScreen(route, std::move(recordSlots), screenParent()));
    ASSERT_TRUE(waitUntil([screen] { return screen->findChild<EvolutionComposer*>() != nullptr; }));
    // Layouts are settled first, so a restyle caused by the last size changes is still caught by
    // the checks below.
    settleLayouts();
    auto* composer = screen->findChild<QWidget*>(QStringLiteral("newNoteCard"));
    auto* history = screen->findChild<ClinicalHistoryPanel*>();
    ASSERT_TRUE(composer && history);
    // Guards the premise of the test: only in the wide arrangement do both halves show at once,
    // which the next check needs.
    EXPECT_FALSE(findNamed<HistoryWithNotes>(screen, "historyWithNotes")->isNarrow());
    EXPECT_TRUE(composer->isVisible() && history->isVisible());
    // The list holds the names of widgets styled again inside the composer. It must be empty, and
    // a failure prints those names so the culprit can be found.
    EXPECT_TRUE(counter.namesInside(composer).isEmpty()) << counter.namesInside(composer).join(u' ').toStdString();
    EXPECT_TRUE(counter.namesInside(history).isEmpty()) << counter.namesInside(history).join(u' ').toStdString();
}

TEST_F(HistoryWithNotesTest, DetachedComposerComesBackWithItsText)
{
    MedicalRecordScreen* screen = open();
    auto* composer = screen->findChild<EvolutionComposer*>();
    // Typed before the detach, because this text is what has to survive the way to the dock and
    // back.
    type(composer->findChild<RichTextEditor*>("evolutionBody")->textEdit(), "Texto em andamento");
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        QCoreApplication::processEvents();
        grabToPng(&window(), QStringLiteral("history_with_notes_%1").arg(size.width()));
    }
    // The pictures leave the window at 1024 px; the detach is tried at the full 1366 px.
    resizeWindow(1366, 768);
    QCoreApplication::processEvents();

    auto* detach = composer->findChild<QWidget*>("evolutionDetach");
    ASSERT_NE(detach, nullptr);
    ASSERT_TRUE(detach->isVisible());
    QTest::mouseClick(detach, Qt::LeftButton);
    ASSERT_FALSE(scope().read(floatingEditorDockProvider).isEmpty());
    QPushButton* back = nullptr;
    // The pointer is assigned inside the condition, so it holds the button found by the last poll.
    // The card may appear only some turns of the event loop after the click.
    ASSERT_TRUE(waitUntil([&] { return (back = screen->findChild<QPushButton*>("bringComposerBack")) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return shows(screen, "A caixa de anotação está aberta na barra lateral"); }));
    // The card's mark and its way back: a tonal button with the arrow home, not a bare text link.
    EXPECT_FALSE(findNamed<QLabel>(screen, "detachedComposerIcon")->pixmap().isNull());
    EXPECT_EQ(back->property("variant").toString(), u"tonal");
    EXPECT_FALSE(back->icon().isNull());
    grabToPng(&window(), "history_with_notes_detached");
    QTest::mouseClick(back, Qt::LeftButton);
    EvolutionComposer* inline_ = nullptr;
    // The page is searched again instead of reusing the pointer from before the detach, since the
    // returned composer need not be the same object. Waiting for the card's button to go as well
    // rules out a moment when both stand there.
    ASSERT_TRUE(waitUntil([&] {
        inline_ = screen->findChild<EvolutionComposer*>();
        return inline_ && !screen->findChild<QPushButton*>("bringComposerBack");
    }));
    // Trimmed, so a line break at the end of the rich text does not count as a difference.
    EXPECT_EQ(RichTextContent::plainTextFromController(*inline_->body()).trimmed(), "Texto em andamento");
    EXPECT_TRUE(scope().read(floatingEditorDockProvider).isEmpty());
}

TEST_F(HistoryWithNotesTest, ReadersSeeTheHistoryWithoutTheComposer)
{
    // The user is changed before the session and the page are made, so the page is built with the
    // reader's rights from the start.
    changeUser({ { "role", "member" },
        { "permissions", QJsonArray { "medical_records.read", "medical_records.evolutions.read" } } });
    session();
    MedicalRecordSlots recordSlots;
    recordSlots.tabs[MedicalRecordTab::history] = createHistoryWithNoteComposer;
    MedicalRecordRoute route;
    route.patientId = QStringLiteral("1");
    // Built by hand instead of through open(), which would wait for a composer that a reader never
    // gets.
    auto* screen = show(new MedicalRecordScreen(route, std::move(recordSlots)));
    // The split exists without a composer too. Waiting for it proves that the tab has been built;
    // before that, finding no composer would prove nothing.
    ASSERT_TRUE(waitUntil([screen] { return screen->findChild<QSplitter*>("historyNoteSplit") != nullptr; }));
    EXPECT_EQ(screen->findChild<EvolutionComposer*>(), nullptr);
    // Everyone may open the sheet: an icon button with its name as the tooltip.
    auto* sheet = screen->findChild<AppIconButton*>("openEvolutionSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->iconName(), "open_in_full");
    EXPECT_EQ(sheet->toolTip(), "Ver expandido em planilha");
}

// The evolution rights alone give the composer and editing, without the record's write permission.
TEST(MedicalRecordRightsTest, EvolutionRightsComposeAndEditWithoutWritingTheRecord)
{
    // Each row holds a single permission, so each right is seen to work alone: create composes but
    // does not edit, update edits but does not compose, and both evolutions.write and
    // medical_records.write give the two. Plain reading gives neither.
    const struct
    {
        QStringList permissions;
        bool compose;
        bool edit;
    } cases[] = {
        { { "medical_records.read" }, false, false },
        { { "medical_records.evolutions.create" }, true, false },
        { { "medical_records.evolutions.update" }, false, true },
        { { "medical_records.evolutions.write" }, true, true },
        { { "medical_records.write" }, true, true },
    };
    for (const auto& c : cases) {
        QJsonArray list;
        for (const QString& permission : c.permissions)
            list.append(permission);
        // The rights are computed from the user's JSON alone, so this test needs no window,
        // session or service.
        const MedicalRecordRights rights
            = MedicalRecordRights::of(QJsonObject { { "role", "member" }, { "permissions", list } });
        EXPECT_EQ(rights.canCompose(), c.compose) << c.permissions.join(u',').toStdString();
        EXPECT_EQ(rights.canEditEntries(), c.edit) << c.permissions.join(u',').toStdString();
    }
}

TEST_F(HistoryWithNotesTest, TheEvolutionRightGivesTheComposer)
{
    // The same rights as in the readers' test plus the create permission, so the composer's
    // presence can only come from that one.
    changeUser({ { "role", "member" },
        { "permissions",
            QJsonArray {
                "medical_records.read", "medical_records.evolutions.read", "medical_records.evolutions.create" } } });
    MedicalRecordScreen* screen = open();
    EXPECT_NE(screen->findChild<EvolutionComposer*>(), nullptr);
}

namespace {

// What the evolution sheet hands back acts on the note: "focus" brings a filtered-out entry back and
// highlights it, "open" and "edit" open it (an archived one read on its own), "delete" asks first.
TEST_F(HistoryWithNotesTest, TheSheetsRowActionsActOnTheNote)
{
    MedicalRecordScreen* screen = open();
    auto* history = screen->findChild<ClinicalHistoryPanel*>();
    ASSERT_NE(history, nullptr);
    // The saved filter defaults arrive on their own. Typed before them, the search could be
    // replaced when they come in.
    ASSERT_TRUE(waitUntil([&] { return !history->awaitsSavedDefaults(); }));
    // The search leaves a single entry, which gives the focus action below an active filter to
    // lift.
    type(findNamed<FilterBar>(history, "historyFilterBar")->searchField(), "Solicitação de exames");
    ASSERT_EQ(history->visibleEntries().size(), 1);
    // Shortens the fixture's method of the same name, which it hides; hence the explicit this in
    // its body.
    const auto sheet = [&](const char* action, const char* id) { this->sheet(screen, action, id); };

    sheet("focus", "2");
    // The timeline's keys carry the kind of entry before the id: the sheet's "2" is "record:2"
    // here.
    ASSERT_TRUE(waitUntil([&] { return history->timeline()->delegate()->highlightedKey() == "record:2"; }));
    EXPECT_FALSE(history->filter().isActive());
    // Highlighting is not enough, the entry must also be scrolled into view. Any overlap with the
    // viewport counts, so a partly visible entry passes, and the wait leaves room for a scroll
    // that comes later.
    EXPECT_TRUE(waitUntil([&] {
        return history->timeline()->view()->viewport()->rect().intersects(history->timeline()->itemRect("record:2"));
    }));

    // The owner may write: the note opens in the card that takes the composer's place.
    sheet("open", "2");
    RecordViewCard* card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = shownCard(screen)) != nullptr; }));
    EXPECT_EQ(card->entry().key, "record:2");
    // The note must open in one place only: with the card showing, no viewer may stand open as
    // well.
    EXPECT_EQ(history->openViewer(), nullptr);
    QTest::mouseClick(findNamed<AppIconButton>(card, "recordCardClose"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownCard(screen) == nullptr; }));

    // Written straight into the store and not through the page, so the page learns of it only by
    // asking the service.
    devService().store().update("medical_records", "8", { { "archived", true } });
    sheet("edit", "8");
    RecordEditDialog* edit = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (edit = visibleDialog<RecordEditDialog>()) != nullptr; }));
    // Exactly one request for this record's own address shows that the dialog's entry was fetched
    // singly.
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/1/medical-records/8").size(), 1u);
    // The dialog is dismissed before the next action, so it does not stand in the way of the click
    // on the sheet button.
    edit->reject();

    // The yes to the confirmation is queued first, as in sheet(): the delete asks as soon as the
    // row action arrives, and the request follows only on that answer.
    answers().answerNext(confirmDialogKey, QVariant(true));
    sheet("delete", "7");
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("DELETE", "/v1/patients/1/medical-records/7").empty(); }));

    sheet("focus", "8");
    // Note 8 is still archived, so focusing it ends in a notice. The list is checked for being
    // empty first, because last() may not be called on an empty QList.
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty() && notices().last().startsWith("Evolução arquivada"); }));

    // A note the sheet still named but that is gone is not called archived: it could not be read.
    service().replace("GET", "/v1/patients/1/medical-records/99",
        FakeAnswer::json(QJsonObject { { "message", "Registro não encontrado." } }, 404));
    sheet("focus", "99");
    // No check for an empty list is needed here, since the wait above has already seen a notice.
    // Only the start is compared, so the message may go on with a reason.
    ASSERT_TRUE(waitUntil([&] { return notices().last().startsWith("Não foi possível carregar o registro"); }))
        << notices().last().toStdString();
}

// The card beside the history reads the note, takes it out of the record and follows it across reloads:
// changed, it shows the change; archived, the composer comes back.
TEST_F(HistoryWithNotesTest, TheOpenedNoteTakesTheComposersPlace)
{
    MedicalRecordScreen* screen = open();
    // Kept until the end of the test: the last check expects this very composer to show again, so
    // opening a note must hide it and not destroy it.
    auto* composer = screen->findChild<EvolutionComposer*>();
    sheet(screen, "open", "2");
    RecordViewCard* card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = shownCard(screen)) != nullptr; }));
    EXPECT_FALSE(composer->isVisible());
    EXPECT_EQ(findNamed<PageHeader>(card, "recordCardHeader")->title(), "Retorno");
    const QString meta = findNamed<QLabel>(card, "recordCardMeta")->text();
    // Only the two ends of the line are compared, the kind of entry and the author; what stands
    // between them is left open.
    EXPECT_TRUE(meta.startsWith("Evolução · ") && meta.endsWith(" · Por Dra. Ana Souza")) << meta.toStdString();
    EXPECT_NE(findNamed<QWidget>(card, "recordCardAttachments"), nullptr);
    // The window is not set back after the pictures, so the remaining steps run at 1024 by 700.
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        QCoreApplication::processEvents();
        grabToPng(&window(), QStringLiteral("record_view_card_%1").arg(size.width()));
    }

    // The note's whole text as stored. Both the clipboard and the WhatsApp message must equal it,
    // so neither may add the title, the date or the author.
    const QString body = "Melhora parcial da dor. Mantida a conduta; iniciar fisioterapia duas vezes por semana.";
    ASSERT_TRUE(click(card, "Copiar tudo"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), body);
    EXPECT_TRUE(notices().contains("Conteúdo copiado"));

    ASSERT_TRUE(click(card, "WhatsApp"));
    WhatsAppQuickChatDialog* chat = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (chat = visibleDialog<WhatsAppQuickChatDialog>()) != nullptr; }));
    EXPECT_EQ(findNamed<QPlainTextEdit>(chat, "whatsAppQuickChatComposer")->toPlainText().trimmed(), body);
    // Each dialog is closed before the next button of the card is clicked, so that click reaches
    // the card.
    chat->close();

    ASSERT_TRUE(click(card, "Exportar"));
    DocumentPrintPreviewDialog* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    preview->reject();

    // Store first, reload second: the reload reads what the store holds at that moment.
    devService().store().update("medical_records", "2", { { "title", "Retorno revisto" } });
    screen->state()->reload();
    // The card is looked up anew at each poll, because a reload may put another one in its place.
    // A pointer taken before the reload could dangle.
    ASSERT_TRUE(waitUntil([&] {
        card = shownCard(screen);
        return card && findNamed<PageHeader>(card, "recordCardHeader")->title() == "Retorno revisto";
    }));

    devService().store().update("medical_records", "2", { { "archived", true } });
    screen->state()->reload();
    // Both halves matter: the card has to go and the composer has to return, or the place beside
    // the history would stay empty.
    ASSERT_TRUE(waitUntil([&] { return shownCard(screen) == nullptr && composer->isVisible(); }));
}

// WhatsApp is offered only where the module is open to the user and the patient has a number; and only
// those who may write the record read an entry in the card (the others in the viewer).
TEST_F(HistoryWithNotesTest, WhoGetsTheCardAndItsWhatsApp)
{
    const QJsonObject owner { { "role", "owner" } };
    const QJsonObject noWhatsApp { { "role", "owner" },
        { "modules", QJsonObject { { "prontuario", true }, { "agenda", true }, { "whatsapp", false } } } };
    const QJsonObject evolutionsOnly { { "role", "member" },
        { "permissions",
            QJsonArray { "medical_records.read", "medical_records.evolutions.read", "medical_records.evolutions.create",
                "medical_records.evolutions.update" } } };
    // Null and blank differ: with no WhatsApp value at all the patient's phone serves and the
    // button is offered, while a stored empty text offers nothing. The last user may compose and
    // edit entries but not write the record, so the viewer opens instead of the card.
    const struct
    {
        const char* name;
        QJsonObject user;
        QJsonValue whatsapp;
        bool card;
        bool offered;
    } cases[] = {
        { "number on file", owner, "(11) 98137-1211", true, true },
        { "only a phone", owner, QJsonValue::Null, true, true },
        { "blank WhatsApp", owner, "", true, false },
        { "module off", noWhatsApp, "(11) 98137-1211", true, false },
        { "evolutions only", evolutionsOnly, "(11) 98137-1211", false, false },
    };
    // Each case sets the user and the patient's number before open(), because the page it builds
    // has to see both from its first load.
    for (const auto& c : cases) {
        changeUser(c.user);
        devService().store().update("patients", "1", { { "whatsapp", c.whatsapp } });
        MedicalRecordScreen* screen = open();
        auto* history = screen->findChild<ClinicalHistoryPanel*>();
        ASSERT_TRUE(waitUntil([&] { return !history->awaitsSavedDefaults(); })) << c.name;
        sheet(screen, "open", "2");
        if (c.card) {
            RecordViewCard* card = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (card = shownCard(screen)) != nullptr; })) << c.name;
            // button() gives null when the card has no such button, so its presence is compared
            // directly with what the case expects.
            EXPECT_EQ(button(card, "WhatsApp") != nullptr, c.offered) << c.name;
        } else {
            // openViewer() is null until an entry is opened there, so the pointer is tested before
            // its visibility.
            ASSERT_TRUE(waitUntil([&] { return history->openViewer() && history->openViewer()->isVisible(); }))
                << c.name;
            EXPECT_EQ(shownCard(screen), nullptr) << c.name;
            history->openViewer()->close();
        }
    }
}

// Under 900 px the composer and the history become the tabs "Nova anotação" and "Registros (n)": the same
// composer moves there with what was typed, and an entry opened large brings the first tab forward.
// Side by side, the history takes two parts of five (the composer's least width allowing): enough for its
// search and its cards, which a column left to the composer's wide toolbar cut.
TEST_F(HistoryWithNotesTest, TheSplitOpensTwoPartsToThreeAndTheHistoryShowsItsSearchWhole)
{
    MedicalRecordScreen* screen = open();
    auto* split = findNamed<QSplitter>(screen, "historyNoteSplit");
    // True once the composer has three fifths of the room or its least width, whichever is more,
    // give or take 2 px. With 1000 px it gets 600 and the history 400; if its least width were
    // 700, the history would be left 300. Before the first layout the sizes add up to 0, which
    // must not pass as shared.
    const auto shared = [split] {
        const QList<int> sizes = split->sizes();
        const int room = sizes.value(0) + sizes.value(1);
        const int composer = std::max(room * 3 / 5, split->widget(1)->minimumSizeHint().width());
        return split->isVisible() && room > 0 && std::abs(sizes.value(1) - composer) <= 2;
    };
    ASSERT_TRUE(waitUntil(shared)) << split->sizes().value(0) << "/" << split->sizes().value(1);
    settleLayouts();
    // Asks for at least a quarter of the room, which the condition above does not promise when the
    // composer's least width is large: 300 beside 700 passes (900 against 700), 240 beside 760
    // fails (720 against 760).
    EXPECT_GE(split->sizes().value(0) * 3, split->sizes().value(1)) << "the history keeps a fair part";
    QLineEdit* search = nullptr;
    // The panel may hold other text fields, and hidden ones too. Only a visible one whose hint
    // starts with "Buscar" is taken as the search.
    for (auto* field : split->widget(0)->findChildren<QLineEdit*>()) {
        if (field->isVisible() && field->placeholderText().startsWith(QStringLiteral("Buscar")))
            search = field;
    }
    ASSERT_TRUE(search);
    EXPECT_FALSE(cutsItsText(search)) << search->placeholderText().toStdString();
}

// Dragged by hand, the history keeps between a fifth and a half of the split.
TEST_F(HistoryWithNotesTest, ADraggedSplitKeepsTheHistoryBetweenAFifthAndAHalf)
{
    MedicalRecordScreen* screen = open();
    auto* split = findNamed<QSplitter>(screen, "historyNoteSplit");
    auto* area = findNamed<HistoryWithNotes>(screen, "historyWithNotes");
    ASSERT_TRUE(area);
    // The opening shares come on a later turn of the event loop; a drag before them would be undone.
    ASSERT_TRUE(waitUntil([split, area] { return split->isVisible() && area->hasSharedSplit(); }));
    settleLayouts();
    // A splitter's handle 0 is always hidden; handle 1 is the one between the first two widgets.
    QSplitterHandle* handle = split->handle(1);
    // Drags in two moves, as a hand would. Positions are relative to the handle, which may itself
    // move during the drag, so dx is no exact distance. The calls below pass the whole split's
    // width, far beyond either limit.
    const auto dragBy = [&](int dx) {
        const QPoint from = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseMove(handle, from + QPoint(dx / 2, 0));
        QTest::mouseMove(handle, from + QPoint(dx, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(dx, 0));
        QCoreApplication::processEvents();
    };
    // Cast before dividing, as whole numbers would give 0: sizes of 400 and 600 make a share of
    // 0.4.
    const auto historyShare = [split] {
        const QList<int> sizes = split->sizes();
        return double(sizes.value(0)) / double(sizes.value(0) + sizes.value(1));
    };
    dragBy(-split->width());
    EXPECT_NEAR(historyShare(), 0.2, 0.01) << split->sizes().value(0) << "/" << split->sizes().value(1);
    // To the right only the upper limit is asked for, because the composer's least width may stop
    // the drag before one half. The lower bound of 0.3 proves that the history left the fifth it
    // was held at.
    dragBy(split->width());
    EXPECT_LE(historyShare(), 0.5 + 0.01) << split->sizes().value(0) << "/" << split->sizes().value(1);
    EXPECT_GT(historyShare(), 0.3) << "the drag moved it back to the right";
}

TEST_F(HistoryWithNotesTest, NarrowTabShowsComposerAndRecordsAsTabs)
{
    MedicalRecordScreen* screen = open();
    auto* tab = findNamed<HistoryWithNotes>(screen, "historyWithNotes");
    auto* composer = screen->findChild<EvolutionComposer*>();
    type(composer->findChild<RichTextEditor*>("evolutionBody")->textEdit(), "Texto em andamento");
    // The arrangement follows the width beside the page's scroll bar, which the split may call up at 900 px.
    const auto* page = findNamed<QAbstractScrollArea>(screen, "recordTabScroll");
    // Adding the visible bar's width back gives the same number whether or not the bar shows, so a
    // bar that comes or goes does not shift the measure.
    const auto besideBar = [&] {
        const QScrollBar* bar = page->verticalScrollBar();
        return tab->width() + (bar->isVisible() ? bar->width() : 0);
    };
    // What the window needs beyond the measured width. If a 1366 px window measured 1100, the
    // margin would be 266, and a window of 1166 would give exactly 900.
    const int margin = window().width() - besideBar();
    const auto tabLabels = [&] {
        QStringList labels;
        const auto* bar = findNamed<QWidget>(screen, "historyNoteTabs")->findChild<QTabBar*>();
        for (int index = 0; index < bar->count(); ++index)
            labels.append(bar->tabText(index));
        return labels;
    };
    // The two sides of the limit: 900 is the last width with the split, 899 the first with tabs.
    // The order counts, since the checks after the loop need the narrow arrangement.
    for (const int width : { 900, 899 }) {
        resizeWindow(width + margin, 768);
        ASSERT_TRUE(waitUntil([&] { return besideBar() == width; })) << besideBar();
        EXPECT_TRUE(waitUntil([&] { return tab->isNarrow() == (width < 900); })) << width;
        EXPECT_EQ(findNamed<QSplitter>(screen, "historyNoteSplit")->isVisible(), width >= 900) << width;
    }
    grabToPng(&window(), QStringLiteral("history_with_notes_tabs"));
    // The number in the second label is final only when all sources have loaded; read earlier, it
    // could be lower than 25.
    ASSERT_TRUE(waitUntil([&] { return !screen->state()->sources().isLoading(); }));
    EXPECT_EQ(tabLabels(), QStringList({ "Nova anotação", "Registros (25)" }));
    EXPECT_TRUE(composer->isVisible());
    // Read through the pointer taken while the page was wide, so the composer was moved into the
    // tab and not built again.
    EXPECT_EQ(RichTextContent::plainTextFromController(*composer->body()).trimmed(), "Texto em andamento");

    auto* bar = findNamed<QWidget>(screen, "historyNoteTabs")->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    auto* history = screen->findChild<ClinicalHistoryPanel*>();
    ASSERT_TRUE(waitUntil([&] { return history->isVisible() && !composer->isVisible(); }));
    // Opened while "Registros" is in front, so the note has to bring the first tab forward, which
    // hides the history.
    sheet(screen, "open", "2");
    ASSERT_TRUE(waitUntil([&] { return shownCard(screen) != nullptr; }));
    EXPECT_FALSE(history->isVisible());

    resizeWindow(1366, 768);
    // Wide again, both halves show without a click, whichever tab was in front.
    ASSERT_TRUE(waitUntil([&] { return !tab->isNarrow() && history->isVisible(); }));
    EXPECT_NE(shownCard(screen), nullptr) << "the open entry stays beside the history";
}

} // namespace

namespace {

// Narrow, the tabs "Nova anotação" and "Registros" stand above the composer: Tab reaches them before it, though
// they were made after it.
TEST_F(HistoryWithNotesTest, NarrowTheTabsComeBeforeTheComposerInTheTabOrder)
{
    MedicalRecordScreen* screen = open();
    auto* tab = findNamed<HistoryWithNotes>(screen, "historyWithNotes");
    // The tab is never wider than the window, so 880 is below the limit of 900 whatever the page's
    // margins are.
    resizeWindow(880, 768);
    ASSERT_TRUE(waitUntil([&] { return tab->isNarrow(); }));
    QWidget* title = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (title = findNamed<QWidget>(screen, "evolutionTitle")) && title->isVisible(); }));
    QWidget* sheetButton = findNamed<QWidget>(screen, "openEvolutionSheet");
    QWidget* tabs = findNamed<QWidget>(screen, "historyNoteTabs")->findChild<QTabBar*>();
    ASSERT_TRUE(sheetButton && tabs);
    // The sheet button is where the walk starts, so the first stop in the list is the one that a
    // single Tab from it reaches.
    sheetButton->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> stops = tabStops(&window(), 40);
    QStringList walked;
    for (QWidget* stop : stops)
        walked.append(describe(stop));
    // value(0) gives null for an empty list, so a walk that finds nothing fails here instead of
    // crashing.
    EXPECT_EQ(stops.value(0), tabs) << walked.join(u", ").toStdString();
    // indexOf gives -1 for a widget that was not reached. With the tabs at 0, a title missing from
    // the walk fails this check as well.
    EXPECT_LT(stops.indexOf(tabs), stops.indexOf(title)) << walked.join(u", ").toStdString();
}

} // namespace
