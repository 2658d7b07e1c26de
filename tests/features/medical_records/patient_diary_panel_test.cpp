// The patient's diary as the staff keep it, against the development service: Maria (patient 1) has three
// notes, the oldest pinned. Writing, searching, pinning, correcting and deleting notes; a failed load.

#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/error_state.h"
#include "features/medical_records/models/patient_diary_rules.h"
#include "features/medical_records/widgets/diary_bubble.h"
#include "features/medical_records/widgets/diary_bubble_list.h"
#include "features/medical_records/widgets/diary_entry_dialog.h"
#include "features/medical_records/widgets/patient_diary_panel.h"

#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <utility>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The fixture opens the panel in a narrow window over a fake service, and its tests act as staff
// would, by clicks and typing, then check both what the widgets show and which requests the
// service recorded. Answers arrive later than the click that asks for them, so effects that depend
// on one are awaited with waitUntil, while effects the panel owes at once are checked without
// waiting. A test that needs another answer replaces it on the service before the action that
// sends the request; for the first load that means before open().
class PatientDiaryPanelTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(420, 700);
        session();
    }

    // Returns once the first load has ended either way, loaded or with its error showing, so tests
    // can read the lists straight away. The lambda reads the ErrorState without a null check, so
    // the panel must hold one, hidden or not, from its construction. EXPECT does not stop the
    // test: after a timeout the panel is still returned.
    PatientDiaryPanel* open(bool canWrite = true)
    {
        auto* panel = show(new PatientDiaryPanel({ .patientId = "1", .canWrite = canWrite }));
        EXPECT_TRUE(waitUntil([panel] { return panel->isLoaded() || panel->findChild<ErrorState*>()->isVisible(); }));
        return panel;
    }

    // The bodies of the bubbles a list shows, top to bottom.
    static QStringList rowsOf(DiaryBubbleList* list)
    {
        QStringList rows;
        for (const DiaryBubble* bubble : list->bubbles()) {
            // isVisibleTo asks whether the bubble would show if the list did, so a bubble hidden
            // by itself is left out, while a list that is hidden as a whole still reports its
            // rows.
            if (bubble->isVisibleTo(list))
                rows.append(bubble->bodyText());
        }
        return rows;
    }

    // Clicks the star, or the pencil, on the bubble whose body holds `text`.
    static bool clickOnBubble(DiaryBubbleList* list, const QString& text, bool pencil = false)
    {
        DiaryBubble* bubble = list->bubbleWith(text);
        // A missing note and a missing pencil both end as a null target and a false result, so the
        // caller's ASSERT_TRUE reports them instead of a crash. The pencil is null when the panel
        // was opened without the write right.
        AppIconButton* target = !bubble ? nullptr : pencil ? bubble->pencilButton() : bubble->starButton();
        // QTest delivers the press straight to the widget it is given, so visibility is checked
        // here; otherwise a test could press a button that no user can see.
        if (!target || !target->isVisible())
            return false;
        QTest::mouseClick(target, Qt::LeftButton);
        return true;
    }

    // Pinned means three things together: the filled icon, the tooltip offering to unpin and the
    // accent's secondary colour. The bubble is read without a null check, so the note must be in
    // the list when this is called.
    static bool showsFilledStar(DiaryBubble* bubble)
    {
        return bubble->starButton()->iconName() == u"star" && bubble->starButton()->toolTip() == u"Desafixar"
            && bubble->starButton()->iconColor() == currentAccent().secondary;
    }

    // The composer's send: an icon button, named by its tooltip.
    static bool clickSend(PatientDiaryPanel* panel)
    {
        // True means the button was there, visible, rightly labelled and pressed, not that a note
        // was sent: with a composer of blanks it returns true and no request follows.
        auto* send = findNamed<QPushButton>(panel, QStringLiteral("diarySend"));
        if (!send || !send->isVisible() || send->toolTip() != u"Salvar anotação")
            return false;
        QTest::mouseClick(send, Qt::LeftButton);
        return true;
    }

    // Takes the concrete path, such as /v1/patients/1/diary, where replace() and injectFault()
    // take the pattern with {id}. The tests also use it with GET to count how often the diary was
    // read.
    std::vector<RecordedRequest> writes(const QByteArray& method, const QString& path)
    {
        return service().requestsTo(method, path);
    }
};

// The steps build on each other: three notes become four after the send, and one pinned note
// becomes two after the star is pressed, so the later counts hold only in this order.
TEST_F(PatientDiaryPanelTest, WritesSearchesAndPins)
{
    PatientDiaryPanel* panel = open();
    ASSERT_EQ(panel->entries().size(), 3);
    EXPECT_EQ(rowsOf(panel->pinnedList()).size(), 1);
    EXPECT_TRUE(button(panel, "★ Fixadas (1) ▴"));
    settleLayouts();
    // The pinned section is as tall as its one bubble, well under its cap.
    EXPECT_LT(panel->pinnedList()->height(), 120);
    // The lower bound matters as much as the cap: a section shorter than its bubble would cut the
    // note off.
    EXPECT_GE(panel->pinnedList()->height(), panel->pinnedList()->bubbles().at(0)->height());

    // Blanks are not a note.
    type(panel->composer(), "   ");
    ASSERT_TRUE(clickSend(panel));
    EXPECT_TRUE(writes("POST", "/v1/patients/1/diary").empty());
    // Clearing first leaves the blanks typed next as the only ones around the note.
    panel->composer()->clear();
    type(panel->composer(), "  Retorno confirmado por telefone  ");
    ASSERT_TRUE(clickSend(panel));
    ASSERT_TRUE(waitUntil([panel] { return panel->entries().size() == 4; }));
    // The whole object is compared, so this checks two things: the blanks at both ends are trimmed
    // before sending, and no field other than the body goes along.
    EXPECT_EQ(writes("POST", "/v1/patients/1/diary").back().json().toObject(),
        QJsonObject({ { "body", "Retorno confirmado por telefone" } }));
    EXPECT_TRUE(panel->composer()->toPlainText().isEmpty());
    // The list ends with the latest note, so the one just stored must be its last row.
    EXPECT_TRUE(rowsOf(panel->entryList()).last().endsWith("Retorno confirmado por telefone"));

    // Case and accents do not matter; a pinned note that matches shows in both lists.
    type(panel->searchField(), "PREFERE SER ATENDIDA pela MANHA");
    EXPECT_EQ(rowsOf(panel->entryList()).size(), 1);
    EXPECT_EQ(rowsOf(panel->pinnedList()).size(), 1);
    retype(panel->searchField(), "implante");
    EXPECT_TRUE(shows(panel, "Nada encontrado para \"implante\"."));
    // Either form is accepted with no pinned match, a header that is gone or one that is hidden;
    // the first operand keeps the second from reading a null button.
    EXPECT_FALSE(button(panel, "★ Fixadas (0) ▴") && button(panel, "★ Fixadas (0) ▴")->isVisible());
    // A search of blanks counts as no search, so all four notes come back instead of those that
    // contain three spaces.
    retype(panel->searchField(), "   ");
    EXPECT_EQ(rowsOf(panel->entryList()).size(), 4);
    // The field's clear button, "Limpar busca", empties the search.
    retype(panel->searchField(), "boleto");
    // The cast reaches clearAction(), which belongs to the concrete search field, and the
    // assertion after it stops the test if the panel ever holds another kind of field.
    auto* search = qobject_cast<FilterBarSearchField*>(panel->searchField());
    ASSERT_TRUE(search);
    ASSERT_TRUE(search->clearAction()->isVisible());
    EXPECT_EQ(search->clearAction()->toolTip(), u"Limpar busca");
    search->clearAction()->trigger();
    EXPECT_TRUE(panel->searchField()->text().isEmpty());
    EXPECT_EQ(rowsOf(panel->entryList()).size(), 4);

    // Every bubble carries its own star: outlined and muted until pinned, then filled in the accent.
    DiaryBubble* boleto = panel->entryList()->bubbleWith("segunda via do boleto");
    ASSERT_TRUE(boleto);
    EXPECT_EQ(boleto->starButton()->iconName(), u"star_outline");
    EXPECT_EQ(boleto->starButton()->toolTip(), u"Fixar");
    EXPECT_EQ(boleto->starButton()->iconColor(), appColors().inkMuted);
    EXPECT_TRUE(showsFilledStar(panel->entryList()->bubbleWith("prefere ser atendida")));
    ASSERT_TRUE(clickOnBubble(panel->entryList(), "segunda via do boleto"));
    // The request is awaited first and the lists afterwards, so a failure tells whether the pin
    // was not sent or its result was not shown.
    ASSERT_TRUE(waitUntil([this] { return !writes("PUT", "/v1/patients/1/diary/pd2").empty(); }));
    EXPECT_EQ(
        writes("PUT", "/v1/patients/1/diary/pd2").back().json().toObject(), QJsonObject({ { "is_favorite", true } }));
    ASSERT_TRUE(waitUntil([panel] { return rowsOf(panel->pinnedList()).size() == 2; }));
    // The bubble is looked up again by its text, because the pointer taken before the pin need not
    // survive an update of the list. The same note must now show as pinned in both lists.
    EXPECT_TRUE(showsFilledStar(panel->entryList()->bubbleWith("segunda via do boleto")));
    EXPECT_TRUE(showsFilledStar(panel->pinnedList()->bubbleWith("segunda via do boleto")));
    settleLayouts();
    grabToPng(&window(), "patient_diary_bubbles");
    // The header carries the count and the state of the section: the arrow points up while it is
    // open and down once it is folded. Finding it by its full text checks the count of two as
    // well.
    ASSERT_TRUE(click(panel, "★ Fixadas (2) ▴"));
    EXPECT_FALSE(panel->pinnedList()->isVisible());
    EXPECT_TRUE(button(panel, "★ Fixadas (2) ▾"));
    settleLayouts();
    grabToPng(&window(), "patient_diary_panel");
}

// The composer is cleared once its note is stored, so it takes no typing until the service answered; a
// refusal gives it back as it was sent.
TEST_F(PatientDiaryPanelTest, TheComposerTakesNoTypingWhileItsNoteIsSaving)
{
    using namespace std::chrono_literals;
    PatientDiaryPanel* panel = open();
    // The parameter is the total of POSTs recorded in the test so far, not those of this call,
    // hence 1 and then 2. An ASSERT that fails in here leaves the lambda only, and the test goes
    // on after the call.
    const auto typeWhileSaving = [this, panel](size_t sent) {
        type(panel->composer(), "Retorno confirmado");
        ASSERT_TRUE(clickSend(panel));
        // Once the service has recorded the request, its answer is still held for 300 ms, and the
        // typing that follows has to fall in that time.
        ASSERT_TRUE(waitUntil([this, sent] { return writes("POST", "/v1/patients/1/diary").size() == sent; }));
        type(panel->composer(), " e a próxima nota");
        EXPECT_EQ(panel->composer()->toPlainText().toStdString(), "Retorno confirmado");
    };

    service().replace("POST", "/v1/patients/{id}/diary",
        FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500).after(300ms));
    typeWhileSaving(1);
    // While it saves, the send button turns its mark into a spinner and takes no second press.
    auto* send = findNamed<QPushButton>(panel, QStringLiteral("diarySend"));
    // The reference is drawn with the same icon, colour and 18 pixel size as the button's mark, so
    // the images can be compared directly: different while saving, equal at rest.
    const QImage restingMark = appIcon(AppIconKind::send, currentAccent().onSecondary, 18).pixmap(18, 18).toImage();
    EXPECT_FALSE(send->isEnabled());
    EXPECT_NE(send->icon().pixmap(18, 18).toImage(), restingMark);
    ASSERT_TRUE(waitUntil([this] { return !notices().filter("Erro ao salvar anotação").isEmpty(); }));
    EXPECT_EQ(panel->composer()->toPlainText().toStdString(), "Retorno confirmado");
    // Awaited rather than checked, since the notice may show before the button is released.
    ASSERT_TRUE(waitUntil([send] { return send->isEnabled(); }));
    EXPECT_EQ(send->icon().pixmap(18, 18).toImage(), restingMark);
    EXPECT_FALSE(panel->composer()->isReadOnly());
    // The refusal left the note in the composer; without clearing it the second round would type
    // behind it, and the comparison with the plain note would fail.
    panel->composer()->clear();

    service().replace("POST", "/v1/patients/{id}/diary",
        FakeAnswer::json(QJsonObject { { "entry", QJsonObject { { "id", "pd9" }, { "body", "Retorno confirmado" } } } })
            .after(300ms));
    typeWhileSaving(2);
    ASSERT_TRUE(waitUntil([panel] { return panel->entries().size() == 4; }));
    EXPECT_TRUE(panel->composer()->toPlainText().isEmpty());
    EXPECT_FALSE(panel->composer()->isReadOnly());
}

// A note whose answer was lost keeps its text; sent again unchanged it goes under the key it had, so the
// service stores it once; a note edited after the loss is another note.
TEST_F(PatientDiaryPanelTest, ANoteWhoseAnswerIsLostIsSentAgainUnderItsKey)
{
    PatientDiaryPanel* panel = open();
    // This fault lets the service store the note and then loses the answer, so the panel cannot
    // tell whether it was saved. It strikes the first send; the second gets its answer, which is
    // what empties the composer.
    service().injectFault("POST", "/v1/patients/{id}/diary", { FakeFault::Kind::dropAfterWork });
    type(panel->composer(), "Retorno confirmado");
    ASSERT_TRUE(clickSend(panel));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_EQ(panel->composer()->toPlainText().toStdString(), "Retorno confirmado");
    // The send must be over before the button is pressed again, as a press during saving is not
    // taken.
    ASSERT_TRUE(waitUntil([panel] { return !panel->isSending(); }));
    // Counts notes with exactly this body, so a note stored twice shows as 2 instead of passing as
    // present.
    const auto shownTimes = [panel](const QString& body) {
        return std::count_if(panel->entries().cbegin(), panel->entries().cend(),
            [&body](const QJsonObject& entry) { return entry.value("body").toString() == body; });
    };
    ASSERT_TRUE(waitUntil([&] { return shownTimes("Retorno confirmado") == 1; }))
        << "the diary is read again and shows the stored note";
    // The text was not touched since the loss, which makes this the same note: it must travel
    // under the first key and leave one copy in the diary.
    ASSERT_TRUE(clickSend(panel));
    ASSERT_TRUE(waitUntil([panel] { return panel->composer()->toPlainText().isEmpty(); }));
    EXPECT_EQ(shownTimes("Retorno confirmado"), 1) << "sent again, the note is the one already shown";
    type(panel->composer(), "Outra nota");
    ASSERT_TRUE(clickSend(panel));
    // Three POSTs in all: the one whose answer was lost, its repeat, and the new note.
    ASSERT_TRUE(waitUntil([this] { return writes("POST", "/v1/patients/1/diary").size() == 3; }));
    const auto sent = writes("POST", "/v1/patients/1/diary");
    // Checked before the keys are compared, because two requests without the header would also
    // count as equal.
    EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
    EXPECT_NE(sent[1].header("Idempotency-Key"), sent[2].header("Idempotency-Key"));
}

// From the keyboard: Enter breaks the line, Ctrl+Enter sends the note as the send button does.
TEST_F(PatientDiaryPanelTest, CtrlEnterSendsTheNoteAndEnterBreaksTheLine)
{
    PatientDiaryPanel* panel = open();
    type(panel->composer(), "Retorno confirmado");
    // Return without a modifier goes into the text as a line break, which the body sent below must
    // carry between its two halves.
    QTest::keyClick(panel->composer(), Qt::Key_Return);
    type(panel->composer(), "por telefone");
    EXPECT_TRUE(writes("POST", "/v1/patients/1/diary").empty());
    QTest::keyClick(panel->composer(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([panel] { return panel->entries().size() == 4; }));
    EXPECT_EQ(writes("POST", "/v1/patients/1/diary").back().json().toObject().value("body").toString(),
        "Retorno confirmado\npor telefone");
    EXPECT_TRUE(panel->composer()->toPlainText().isEmpty());
}

TEST_F(PatientDiaryPanelTest, AFailedPinGoesBackToWhatTheServiceHolds)
{
    PatientDiaryPanel* panel = open();
    // Stays in force for the rest of the test, so the pin cannot succeed on a later attempt.
    service().replace("PUT", "/v1/patients/{id}/diary/{note}", FakeAnswer::json(QJsonObject(), 500));
    // Unpinned from its bubble in the pinned section.
    ASSERT_TRUE(clickOnBubble(panel->pinnedList(), "prefere ser atendida"));
    // Deliberately without a wait: the panel changes its own lists on the click, before the
    // service has answered, and the refusal then has to bring the pinned note back, from 0 to 1.
    EXPECT_EQ(rowsOf(panel->pinnedList()).size(), 0) << "shown at once";
    ASSERT_TRUE(waitUntil([this] { return !notices().filter("Erro ao favoritar").isEmpty(); }));
    EXPECT_EQ(rowsOf(panel->pinnedList()).size(), 1);
}

// A pin whose answer is lost is not put back by guess: the diary is read again and shows what the service
// holds, and pinning again is the same write (its key kept).
TEST_F(PatientDiaryPanelTest, APinWhoseAnswerIsLostReadsTheDiaryAgainAndARetryKeepsItsKey)
{
    PatientDiaryPanel* panel = open();
    QJsonObject boleto;
    // The full entry is kept so that the replaced answer can return the note with all its fields
    // and change only the pin.
    for (const QJsonObject& entry : panel->entries()) {
        if (entry.value(u"body").toString().contains(u"segunda via do boleto"))
            boleto = entry;
    }
    ASSERT_FALSE(boleto.isEmpty());
    // The count is shared because the handler captures it by value: a lambda that is not mutable
    // cannot change a captured int, but it can change the one this pointer leads to.
    auto puts = std::make_shared<int>(0);
    service().replace("PUT", "/v1/patients/{id}/diary/{note}", [puts, boleto](const RecordedRequest& request) {
        // The first PUT is lost with nothing changed, unlike dropAfterWork, so the reading that
        // follows must show the note unpinned.
        if (++*puts == 1)
            return FakeAnswer::dropped();
        QJsonObject stored = boleto;
        stored.insert("is_favorite", request.json().toObject().value(u"is_favorite"));
        return FakeAnswer::json(QJsonObject { { "entry", stored } });
    });
    // Opening the panel has already read the diary, so the test waits for more reads than before
    // the click instead of for a fixed number.
    const size_t reads = writes("GET", "/v1/patients/1/diary").size();
    ASSERT_TRUE(clickOnBubble(panel->entryList(), "segunda via do boleto"));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(tellsOfLostAnswer(notices().last())) << notices().last().toStdString();
    ASSERT_TRUE(waitUntil([&] { return writes("GET", "/v1/patients/1/diary").size() > reads; }));
    // The click put two notes in the pinned section; the fresh reading takes it back to the one
    // that the service holds.
    ASSERT_TRUE(waitUntil([panel] { return rowsOf(panel->pinnedList()).size() == 1; })) << "the service holds one";
    // Reading again may replace the bubbles, so the note is sought on each try until its star is
    // there to be pressed.
    ASSERT_TRUE(waitUntil([panel] {
        DiaryBubble* bubble = panel->entryList()->bubbleWith("segunda via do boleto");
        return bubble && bubble->starButton()->isVisible();
    }));
    ASSERT_TRUE(clickOnBubble(panel->entryList(), "segunda via do boleto"));
    ASSERT_TRUE(waitUntil([this] { return writes("PUT", "/v1/patients/1/diary/pd2").size() == 2; }));
    ASSERT_TRUE(waitUntil([panel] { return rowsOf(panel->pinnedList()).size() == 2; }));
    const std::vector<RecordedRequest> sent = writes("PUT", "/v1/patients/1/diary/pd2");
    EXPECT_EQ(sent.back().json().toObject(), QJsonObject({ { "is_favorite", true } }));
    // Two PUTs were sent, so front and back are the lost pin and its retry, and an equal key tells
    // the service that they are one write.
    EXPECT_EQ(idempotencyKeys(sent).front(), idempotencyKeys(sent).back());
}

// The read after a lost pin may travel while another note is pinned: it is older than that pin, so it is not
// shown, and the diary read again once the pin is stored shows what the service holds.
TEST_F(PatientDiaryPanelTest, AReadOlderThanANewerPinIsReadAgainAfterIt)
{
    using namespace std::chrono_literals;
    PatientDiaryPanel* panel = open();
    ASSERT_EQ(rowsOf(panel->pinnedList()).size(), 1);
    // A copy of the diary as first loaded. Both handlers below build their answers from it, so
    // they agree with each other whatever the panel shows meanwhile.
    const JsonList stored = panel->entries();
    // Holds the pins that were really stored, by note id. A note without an entry here keeps the
    // is_favorite it was loaded with; the lost first PUT leaves no entry.
    auto favorites = std::make_shared<std::map<QString, bool>>();
    auto puts = std::make_shared<int>(0);
    service().replace(
        "PUT", "/v1/patients/{id}/diary/{note}", [puts, favorites, stored](const RecordedRequest& request) {
            // The first answer is lost before the note was changed.
            if (++*puts == 1)
                return FakeAnswer::dropped();
            const QString id = request.params.value(QStringLiteral("note"));
            (*favorites)[id] = request.json().toObject().value(u"is_favorite").toBool();
            // Each entry is taken by value, so setting the pin changes the answer and leaves the
            // stored list as it was.
            for (QJsonObject entry : stored) {
                if (jsonIdAsString(entry.value(u"id")) == id) {
                    entry.insert("is_favorite", (*favorites)[id]);
                    return FakeAnswer::json(QJsonObject { { "entry", entry } });
                }
            }
            return FakeAnswer::json(QJsonObject(), 404);
        });
    bool holdNext = false;
    service().replace("GET", "/v1/patients/{id}/diary", [&holdNext, favorites, stored](const RecordedRequest&) {
        QJsonArray entries;
        for (QJsonObject entry : stored) {
            const auto found = favorites->find(jsonIdAsString(entry.value(u"id")).value_or(QString()));
            if (found != favorites->end())
                entry.insert("is_favorite", found->second);
            entries.append(entry);
        }
        // The body is fixed when the request arrives, before any delay. A held answer is therefore
        // a picture of the diary from before the second pin, which is the outdated reading that
        // this test needs.
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "entries", entries } });
        // The exchange clears the flag as it reads it, so one reading is held for 3.5 seconds and
        // the next one is answered without delay.
        if (std::exchange(holdNext, false))
            answer.after(3500ms);
        return answer;
    });
    const size_t reads = writes("GET", "/v1/patients/1/diary").size();
    // Set just before the click, so that the reading held is the one the lost pin sets off.
    holdNext = true;
    ASSERT_TRUE(clickOnBubble(panel->entryList(), "segunda via do boleto"));
    ASSERT_TRUE(waitUntil([&] { return writes("GET", "/v1/patients/1/diary").size() > reads; }))
        << "the diary is read again after the lost answer";
    // One note was pinned from the start and the other is the pin without an answer, which stays
    // on show until a reading settles it.
    EXPECT_EQ(rowsOf(panel->pinnedList()).size(), 2) << "the lost pin is kept meanwhile";
    // The newer write, an unpin, is made while the older reading is still on its way.
    ASSERT_TRUE(clickOnBubble(panel->pinnedList(), "prefere ser atendida"));
    ASSERT_TRUE(waitUntil([&] { return *puts == 2; }));
    // Both conditions are needed. More than reads + 1 means another reading came after the held
    // one; an empty pinned section means its content was shown. Had the held answer been shown and
    // kept, the note just unpinned would still be there, since it was pinned when that answer was
    // built.
    EXPECT_TRUE(waitUntil([&] {
        return writes("GET", "/v1/patients/1/diary").size() > reads + 1 && rowsOf(panel->pinnedList()).isEmpty();
    })) << "read again after the newer pin, neither note is pinned, as the service holds";
}

TEST_F(PatientDiaryPanelTest, EditsFromItsDialogAndDeletesAfterAsking)
{
    PatientDiaryPanel* panel = open();
    // Names the bare true passed to clickOnBubble, so that the calls read as a press on the pencil
    // rather than the star.
    constexpr bool pencil = true;
    ASSERT_TRUE(clickOnBubble(panel->entryList(), "Sensibilidade", pencil));
    DiaryEntryDialog* dialog = nullptr;
    // The wait also fills in the pointer: the condition assigns the visible dialog and compares it
    // with null, so dialog is set once the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<DiaryEntryDialog>()) != nullptr; }));
    // Unchanged: closes and sends nothing.
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<DiaryEntryDialog>() == nullptr; }));
    EXPECT_TRUE(writes("PUT", "/v1/patients/1/diary/pd3").empty());

    ASSERT_TRUE(clickOnBubble(panel->entryList(), "Sensibilidade", pencil));
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<DiaryEntryDialog>()) != nullptr; }));
    service().replace("PUT", "/v1/patients/{id}/diary/{note}",
        FakeAnswer::json(QJsonObject { { "message", "Anotação bloqueada" } }, 422));
    dialog->bodyField()->clear();
    type(dialog->bodyField(), "Sensibilidade resolvida; retorno em 15 dias.");
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([this] { return !notices().filter("Erro ao atualizar o diário").isEmpty(); }));
    // The same pointer as before shows that the dialog stayed open, not that a new one took its
    // place.
    EXPECT_EQ(visibleDialog<DiaryEntryDialog>(), dialog) << "a refusal keeps the dialog with its text";
    EXPECT_EQ(dialog->bodyField()->toPlainText(), "Sensibilidade resolvida; retorno em 15 dias.");

    // Takes the place of the refusal above and writes to the service's own store, so a later
    // reading agrees with the answer. The id is the last part of the path:
    // /v1/patients/1/diary/pd3 gives pd3.
    service().replace("PUT", "/v1/patients/{id}/diary/{note}", [this](const RecordedRequest& request) {
        const auto stored = devService().store().update(
            "patient_diary", request.path.section('/', -1), { { "body", request.json().toObject().value("body") } });
        return FakeAnswer::json(QJsonObject { { "entry", stored.value_or(QJsonObject()) } });
    });
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<DiaryEntryDialog>() == nullptr; }));
    // The edited note is the last of the three and keeps its place after the change.
    ASSERT_TRUE(waitUntil([panel] { return rowsOf(panel->entryList()).last().endsWith("retorno em 15 dias."); }));

    ASSERT_TRUE(clickOnBubble(panel->entryList(), "segunda via", pencil));
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<DiaryEntryDialog>()) != nullptr; }));
    const QAbstractButton* remove = button(dialog, QStringLiteral("Excluir"));
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->palette().color(QPalette::ButtonText), appColors().danger) << "the way out that deletes";
    grabToPng(dialog, "diary_entry_dialog");
    // The answer has to be queued before the click, because it is the click that raises the
    // confirmation.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(dialog, "Excluir"));
    ASSERT_TRUE(waitUntil([panel] { return panel->entries().size() == 2; }));
    EXPECT_EQ(writes("DELETE", "/v1/patients/1/diary/pd2").size(), 1u);
}

// An edit or a deletion whose answer was lost may be stored: the dialog left afterwards has the diary read
// again, which shows what the service holds.
TEST_F(PatientDiaryPanelTest, AnEditLeftAfterALostAnswerReadsTheDiaryAgain)
{
    PatientDiaryPanel* panel = open();
    constexpr bool pencil = true;
    // The edit is stored although the dialog is told that it could not be confirmed, so leaving by
    // "Cancelar" must not bring back the old text.
    service().injectFault("PUT", "/v1/patients/{id}/diary/{note}", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(clickOnBubble(panel->entryList(), "Sensibilidade", pencil));
    DiaryEntryDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<DiaryEntryDialog>()) != nullptr; }));
    dialog->bodyField()->clear();
    type(dialog->bodyField(), "Sensibilidade resolvida.");
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // "Cancelar" takes presses again only when the save has ended; a click before that would leave
    // the dialog open.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Cancelar"))->isEnabled(); }));
    ASSERT_TRUE(click(dialog, "Cancelar"));
    // The new body can come only from reading the diary again, as the dialog was cancelled and no
    // answer ever brought it.
    ASSERT_TRUE(waitUntil([panel] { return rowsOf(panel->entryList()).last().endsWith("Sensibilidade resolvida."); }))
        << "the stored body is shown";

    service().injectFault("DELETE", "/v1/patients/{id}/diary/{note}", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(clickOnBubble(panel->entryList(), "segunda via", pencil));
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<DiaryEntryDialog>()) != nullptr; }));
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(dialog, "Excluir"));
    // The deletion is first seen to reach the service once; after that the dialog is left in the
    // same way as after the edit.
    ASSERT_TRUE(waitUntil([&] { return writes("DELETE", "/v1/patients/1/diary/pd2").size() == 1u; }));
    ASSERT_TRUE(waitUntil([&] { return button(dialog, QStringLiteral("Cancelar"))->isEnabled(); }));
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([panel] { return panel->entries().size() == 2; })) << "the deleted note is gone";
}

TEST_F(PatientDiaryPanelTest, WithoutWriteRightOnlyReadsAndPins)
{
    PatientDiaryPanel* panel = open(false);
    // Without the write right the composer is not built at all, rather than hidden, so code that
    // uses composer() in this state must expect null.
    EXPECT_EQ(panel->composer(), nullptr);
    // An assertion on the count, since the loop below would pass without checking anything if the
    // list were empty.
    ASSERT_EQ(panel->entryList()->bubbles().size(), 3);
    for (DiaryBubble* bubble : panel->entryList()->bubbles()) {
        EXPECT_EQ(bubble->pencilButton(), nullptr);
        EXPECT_TRUE(bubble->starButton()->isVisible());
    }
    // Pinning is not tied to the write right: the star is there and its PUT is sent.
    ASSERT_TRUE(clickOnBubble(panel->entryList(), "segunda via do boleto"));
    ASSERT_TRUE(waitUntil([this] { return !writes("PUT", "/v1/patients/1/diary/pd2").empty(); }));
}

// Each bubble: the time and author above the body, an absent part left out; its own star and pencil.
TEST_F(PatientDiaryPanelTest, EachBubbleShowsItsNoteWithItsOwnButtons)
{
    // Replaced before open(), so the first load brings these notes: one with a body alone, one
    // with an author and a date that cannot be read, and one with every part.
    service().replace("GET", "/v1/patients/{id}/diary",
        FakeAnswer::json(QJsonObject { { "entries",
            QJsonArray { QJsonObject { { "id", "a" }, { "body", "Só o texto" } },
                QJsonObject { { "id", "b" }, { "body", "Sem data" }, { "created_at", "ontem" },
                    { "author", QJsonObject { { "name", "Ana" } } } },
                QJsonObject { { "id", "c" }, { "body", "Completa" }, { "created_at", "2026-12-16T02:30:00Z" },
                    { "author", QJsonObject { { "name", "Ana" } } }, { "is_favorite", true } } } } }));
    PatientDiaryPanel* panel = open();
    ASSERT_EQ(rowsOf(panel->entryList()), QStringList({ "Só o texto", "Sem data", "Completa" }));
    const QList<DiaryBubble*>& bubbles = panel->entryList()->bubbles();
    EXPECT_EQ(bubbles.at(0)->metaText(), "");
    // A date that cannot be read counts as absent: "ontem" is not shown as it stands, and no
    // separator is left in front of the author.
    EXPECT_EQ(bubbles.at(1)->metaText(), "Ana");
    EXPECT_EQ(bubbles.at(2)->metaText(), "15/12/26 23:30 · Ana");
    for (DiaryBubble* bubble : bubbles) {
        ASSERT_TRUE(bubble->pencilButton());
        EXPECT_EQ(bubble->pencilButton()->toolTip(), u"Editar");
        // Beside the time, the pencil before the star.
        EXPECT_LT(bubble->pencilButton()->x(), bubble->starButton()->x());
    }
    // The pencil opens the dialog on its own note.
    ASSERT_TRUE(clickOnBubble(panel->entryList(), "Sem data", true));
    DiaryEntryDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<DiaryEntryDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->bodyField()->toPlainText(), "Sem data");
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<DiaryEntryDialog>() == nullptr; }));
    // The same notes are drawn at two wider window sizes, and the width in the file name keeps one
    // picture from replacing the other.
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        settleLayouts();
        grabToPng(&window(), QStringLiteral("patient_diary_bubbles_%1").arg(size.width()));
    }
}

TEST_F(PatientDiaryPanelTest, AFailedLoadIsNotAnEmptyDiary)
{
    // In place before open(), which then returns because the error shows and not because the diary
    // loaded.
    service().replace("GET", "/v1/patients/{id}/diary", FakeAnswer::json(QJsonObject(), 500));
    PatientDiaryPanel* panel = open();
    auto* error = panel->findChild<ErrorState*>();
    ASSERT_TRUE(error->isVisible());
    EXPECT_FALSE(shows(panel, "Nenhuma anotação ainda"));
    EXPECT_FALSE(notices().filter("Erro ao carregar o diário").isEmpty());
    // The retry gets a good answer without notes. Only now may the text for an empty diary appear:
    // isLoaded() tells an empty diary from one that could not be read.
    service().replace("GET", "/v1/patients/{id}/diary", FakeAnswer::json(QJsonObject { { "entries", QJsonArray() } }));
    ASSERT_TRUE(click(panel, "Tentar novamente"));
    ASSERT_TRUE(waitUntil([panel] { return panel->isLoaded(); }));
    EXPECT_TRUE(shows(panel, "Nenhuma anotação ainda. Escreva a primeira abaixo."));
}

TEST_F(PatientDiaryPanelTest, MetaLineOnTheClinicClock)
{
    // 02:30 UTC on the 16th is 23:30 of the 15th at the clinic.
    EXPECT_EQ(diaryMetaLine(QJsonObject {
                  { "created_at", "2026-12-16T02:30:00Z" }, { "author", QJsonObject { { "name", "Ana" } } } }),
        "15/12/26 23:30 · Ana");
    // Without a readable date or an author the line is empty, with no placeholder and no stray
    // separator.
    EXPECT_EQ(diaryMetaLine(QJsonObject { { "created_at", "ontem" } }), "");
    EXPECT_EQ(diaryMetaLine(QJsonObject { { "author", QJsonObject { { "name", "Ana" } } } }), "Ana");
}

} // namespace

namespace {

TEST_F(PatientDiaryPanelTest, ShortcutsOpenWhatTheHostGave)
{
    // A shortcut exists only if the host passed its opener, so the bare panel lacks these five.
    // "Cadastro" needs none, as the panel handles it itself.
    PatientDiaryPanel* bare = open();
    for (const char* label : { "Tarefa", "Financeiro", "Compliance", "Documentos", "Tratamento" })
        EXPECT_EQ(button(bare, label), nullptr) << label;
    EXPECT_TRUE(button(bare, "Cadastro"));

    QStringList opened;
    const auto opener = [&opened](const QString& name) {
        // The name is copied into the inner lambda, which outlives the call that made it; the list
        // is held by reference and must last as long as the panel can be pressed. Each opener is
        // handed the panel itself as its context.
        return [&opened, name](QWidget* context) {
            EXPECT_TRUE(qobject_cast<PatientDiaryPanel*>(context));
            opened.append(name);
        };
    };
    // The write right is off here, so the test also shows that the shortcuts do not depend on it.
    // The treatment opener is the one that takes no context.
    auto* panel = show(new PatientDiaryPanel({ .patientId = "1",
        .canWrite = false,
        .openTreatment = [&opened] { opened.append("treatment"); },
        .openTask = opener("task"),
        .openFinancial = opener("financial"),
        .openLegal = opener("legal"),
        .openDocuments = opener("documents") }));
    // Each shortcut is its mark in the accent's primary colour above its label.
    const std::pair<const char*, const char16_t*> marks[]
        = { { "Tarefa", u"add_task" }, { "Cadastro", u"person_add_alt" }, { "Financeiro", u"attach_money" },
              { "Compliance", u"gavel" }, { "Documentos", u"description" }, { "Tratamento", u"timeline" } };
    for (const auto& [label, mark] : marks) {
        auto* shortcut = qobject_cast<QToolButton*>(button(panel, label));
        ASSERT_TRUE(shortcut) << label;
        EXPECT_EQ(shortcut->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << label;
        // An icon cannot be asked for its name, so the button's mark is compared as an image with
        // the expected one, drawn in the same colour and at the same 22 pixels.
        EXPECT_EQ(shortcut->icon().pixmap(22, 22).toImage(),
            themedIcon(QStringView(mark), currentAccent().primary).pixmap(22, 22).toImage())
            << label;
    }
    settleLayouts();
    grabToPng(panel, "patient_diary_shortcuts");
    // "Cadastro" is left out because it creates a link instead of calling an opener of the host.
    // The recorded names must come in the order of these presses.
    for (const char* label : { "Tarefa", "Financeiro", "Compliance", "Documentos", "Tratamento" })
        ASSERT_TRUE(click(panel, label)) << label;
    EXPECT_EQ(opened, QStringList({ "task", "financial", "legal", "documents", "treatment" }));
}

// "Cadastro" creates a link each time it goes: a second press while the first link travels or its dialog is open
// creates none, and the shortcut takes presses again once the dialog closed.
TEST_F(PatientDiaryPanelTest, TheRegistrationShortcutMakesOneLinkAtATime)
{
    PatientDiaryPanel* panel = open();
    auto* shortcut = qobject_cast<QToolButton*>(button(panel, "Cadastro"));
    ASSERT_TRUE(shortcut);
    QTest::mouseClick(shortcut, Qt::LeftButton);
    // Checked without waiting: the shortcut has to be disabled within the first press, or the
    // second one right after it could create another link.
    EXPECT_FALSE(shortcut->isEnabled());
    QTest::mouseClick(shortcut, Qt::LeftButton);
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) != nullptr; }));
    // Counted when the dialog is up, after both presses, so a link made by the second press would
    // show as 2.
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/registration-links").size(), 1u);
    dialog->reject();
    // Closing the dialog by rejecting it is enough to release the shortcut; nothing has to be done
    // with the link first.
    EXPECT_TRUE(waitUntil([shortcut] { return shortcut->isEnabled(); }));
}

} // namespace
