/*
 * Drives the recordings tab of a patient's record through the whole record screen and checks what
 * it shows, what it asks of the service and what it says in notices. Each test calls open() for
 * the panel, then finds cards by session id through card(), menu() and expand(), looking them up
 * again after a redraw. Answers of the service are replaced or made to fail before the press that
 * needs them, and a dialog is either answered in advance through answers() or found on screen and
 * clicked. The requests the service has recorded are the proof of what was sent, so many tests
 * count them before acting and compare afterwards. The periodic reading of the list is set off by
 * moving the bench's clock, not by waiting.
 */
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/crash_reporter.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "features/medical_records/medical_record_route.h"
#include "features/medical_records/screens/medical_record_screen.h"
#include "features/patients/widgets/patient_search_dialog.h"
#include "features/recording_ai/recording_record_hosts.h"
#include "features/recording_ai/widgets/patient_transcription_sessions_panel.h"
#include "features/recording_ai/widgets/recording_ai_dialog.h"
#include "features/recording_ai/widgets/recording_trim_dialog.h"
#include "features/recording_ai/widgets/transcription_session_card.h"

#include "../recording/recording_bench.h"
#include "answered.h"
#include "lost_answers.h"
#include "lost_save_retry.h"
#include "painted_pixels.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

// Keeps the addresses the panel wants opened in place of starting a browser. It answers true each
// time, so the panel goes on as after a successful opening.
class RecordingsTabDesktop final : public DesktopService
{
public:
    bool openInBrowser(const QUrl& url) override
    {
        // Appended in the order asked for: a test reads last() for the newest address and clears
        // the list before checking that nothing more is opened.
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// Holds the bench, the desktop and the list of added texts as members, so they exist before open()
// builds the screen that refers to them and can be read once a press has had its effect.
class TranscriptionSessionsPanelTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The bench goes into the scope before the base set-up runs, and the desktop override
        // follows it. Both are in place before open() builds the screen that reads them.
        bench.install(scope());
        ScreenTest::SetUp();
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        // Each test begins at the wide size; those that check the narrow window resize by
        // themselves.
        resizeWindow(1366, 768);
    }
    void TearDown() override
    {
        // A failed ASSERT leaves its test at once, perhaps with a dialog still open. It is closed
        // by force here, without the questions an ordinary close may ask, so it does not stay over
        // the next test.
        if (auto* dialog = visibleDialog<AppDialog>())
            dialog->forceReject();
        // Closing leaves work in the event queue; a few rounds let it run while the screen and its
        // scope still exist.
        for (int i = 0; i < 3; ++i)
            detail::processEventsOrSleep();
        ScreenTest::TearDown();
    }

    // Shows patient 1's record on the recordings tab and returns its panel once the cards are
    // drawn. With a linked id the route also names a session to open. If the wait runs out the
    // failure is recorded and the pointer comes back as it stands, perhaps null: an ASSERT cannot
    // be used here, since it returns without a value.
    PatientTranscriptionSessionsPanel* open(std::optional<QString> linked = std::nullopt)
    {
        session();
        MedicalRecordSlots recordSlots;
        recordSlots.tabs[MedicalRecordTab::recordings] = [this](
                                                             const MedicalRecordPanelContext& record, QWidget* parent) {
            // The second argument is what the record does with a text chosen for the note. Here it
            // only keeps the choice, so a test can read what would have been written.
            return createRecordingsPanel(
                record, [this](const MedicalRecordPanelContext&, const RecordingAiChoice& text) { added.append(text); },
                parent);
        };
        MedicalRecordRoute route;
        route.patientId = QStringLiteral("1");
        // The tab is chosen by its route key, so the panel is built with the screen and no tab has
        // to be clicked first.
        route.tab = QStringLiteral("gravacoes");
        route.recordingSessionId = linked;
        show(new MedicalRecordScreen(route, std::move(recordSlots)));
        PatientTranscriptionSessionsPanel* panel = nullptr;
        // Sessions can be loaded before their cards are drawn, so the wait also asks for a visible
        // card. The panel is searched for at each try, as it may not exist at the first.
        EXPECT_TRUE(waitUntil([&] {
            panel = window().findChild<PatientTranscriptionSessionsPanel*>();
            return panel && !panel->sessions().isEmpty() && card(panel, "5906");
        }));
        return panel;
    }
    // Finds the visible card of a session, or null when the filters, a change or a redraw under
    // way leave none. Hidden cards are passed over. The pointer is good only until the next
    // redraw, so callers ask again after anything that lets events run.
    static TranscriptionSessionCard* card(QWidget* panel, const QString& id)
    {
        for (auto* candidate : panel->findChildren<TranscriptionSessionCard*>())
            if (candidate->property("sessionId").toString() == id && candidate->isVisible())
                return candidate;
        return nullptr;
    }
    // Gives the ids of the visible cards in the order findChildren meets them, which the first
    // test takes for the order of the list. Filtered or removed sessions are absent.
    static QStringList cardIds(QWidget* panel)
    {
        QStringList ids;
        for (auto* candidate : panel->findChildren<TranscriptionSessionCard*>())
            if (candidate->isVisible())
                ids.append(candidate->property("sessionId").toString());
        return ids;
    }
    // Opens the card's own menu and chooses an entry by its text. It answers false when the card
    // is not there, without touching the menu, so a test can assert on it directly.
    bool menu(QWidget* panel, const QString& id, const QString& entry)
    {
        TranscriptionSessionCard* found = card(panel, id);
        return found && chooseMenuEntry(findNamed<QAbstractButton>(found, "sessionMenu"), entry);
    }
    // A missing badge reads as an empty string, the same as no count shown; the test of the empty
    // list relies on this.
    QString countBadge(QWidget* panel) const
    {
        auto* badge = findNamed<AppBadge>(panel, "sessionsCount");
        return badge ? badge->label() : QString();
    }
    // Builds the address of one operation: "5906" and "trim" give
    // /v1/patients/1/transcription-sessions/5906/trim. Both parts go in with a single arg() call,
    // so a percent sign inside the first would not be taken for a place to fill.
    QString sessionPath(const QString& id, const QString& action) const
    {
        return QStringLiteral("/v1/patients/1/transcription-sessions/%1/%2").arg(id, action);
    }
    // Reads the body of the newest request for that operation. With none sent it gives an empty
    // object, so the comparison fails with a readable message and back() is not called on an empty
    // list.
    QJsonObject lastBody(const QString& id, const QString& action)
    {
        const auto sent = service().requestsTo("POST", sessionPath(id, action));
        return sent.empty() ? QJsonObject() : sent.back().json().toObject();
    }
    // Opens a card's details through the button whose tooltip offers it, and waits until they are
    // there. False also means that no such button was found, as on a card whose details are open
    // already.
    bool expand(QWidget* panel, const QString& id)
    {
        TranscriptionSessionCard* found = card(panel, id);
        if (!found)
            return false;
        for (auto* button : found->findChildren<QAbstractButton*>())
            if (button->toolTip() == u"Expandir") {
                // The click may have the card made again, so neither this button nor the rest of
                // the list is touched afterwards: the wait looks the card up afresh and the loop
                // ends with it.
                QTest::mouseClick(button, Qt::LeftButton);
                return waitUntil(
                    [&] { return card(panel, id) && card(panel, id)->findChild<QWidget*>("sessionDetails"); });
            }
        return false;
    }

    // Tests move its clock by the five seconds of the poll, so they need not wait them out.
    RecordingBench bench;
    RecordingsTabDesktop desktop;
    // The texts sent from the panel to the note, in the order they were added.
    QList<RecordingAiChoice> added;
};

} // namespace

namespace {

// The confirmation on screen (an earlier test's may still be on its way out), or null after a while.
AppDialog* shownConfirmation()
{
    AppDialog* asked = nullptr;
    // The result of the wait is not used: when time runs out the pointer is still null, and the
    // callers assert on that. The search goes by object name over the top-level windows, so
    // another open dialog is not mistaken for the question.
    waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->objectName() == u"confirmDialog")
                asked = qobject_cast<AppDialog*>(widget);
        return asked != nullptr;
    });
    return asked;
}

} // namespace

// Walks through the count, the search, the two segments and the poll in one sitting, each step
// leaving the list as the next one needs it, and ends with pictures at both window sizes.
TEST_F(TranscriptionSessionsPanelTest, ListsFiltersAndFollowsARecordingElsewhere)
{
    PatientTranscriptionSessionsPanel* panel = open();
    // Of ten sessions nine are listed at first: the tenth is the archived 5907, which shows only
    // under the second segment. The total stays ten whatever the filters leave.
    EXPECT_EQ(countBadge(panel), "9 de 10");
    EXPECT_TRUE(findNamed<QWidget>(panel, "sessionsUpdating") != nullptr);
    // The newest first; the one recorded elsewhere offers its recovery.
    EXPECT_EQ(cardIds(panel).first(), "5901");
    EXPECT_NE(button(card(panel, "5901"), "Recuperar gravação"), nullptr);
    auto* search = panel->findChild<FilterBar*>();
    ASSERT_NE(search, nullptr);
    // The spaces around the word and its capitals must not matter: the search still finds 5906,
    // and the badge falls to one of ten.
    type(search->searchField(), "  LOMBAR ");
    ASSERT_TRUE(waitUntil([&] { return countBadge(panel) == "1 de 10"; }));
    EXPECT_TRUE(waitUntil([&] { return cardIds(panel) == QStringList { "5906" }; }));
    // The word is cleared before the segment changes, so the archived list is judged by the
    // segment alone.
    search->searchField()->clearAction()->trigger();
    auto* segments = panel->findChild<AppSegmentedBar*>();
    QTest::mouseClick(segments->segments().at(1), Qt::LeftButton);
    const bool archivedShown = waitUntil([&] { return cardIds(panel) == QStringList { "5907" }; });
    ASSERT_TRUE(archivedShown);
    // Back to the first segment, as the card of 5906 is needed for the pictures below.
    QTest::mouseClick(segments->segments().at(0), Qt::LeftButton);
    // While something is recorded the list is read again every 5 seconds, quietly.
    const size_t reads = service().requestsTo("GET", "/v1/patients/1/transcription-sessions").size();
    // The count is taken before the clock moves, so the wait can ask for exactly one reading more.
    bench.clock.advance(std::chrono::seconds(5));
    ASSERT_TRUE(waitUntil(
        [&] { return service().requestsTo("GET", "/v1/patients/1/transcription-sessions").size() == reads + 1; }));
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        // On the first size the card is opened here. On the second it may still be open, and
        // expand() then finds nothing to press, so details already present are accepted too.
        ASSERT_TRUE(expand(panel, "5906") || card(panel, "5906")->findChild<QWidget*>("sessionDetails"));
        settleLayouts();
        grabToPng(&window(), QStringLiteral("recordings_tab_%1").arg(size.width()));
    }
}

// No recording at all and none left by the filters are told apart, each with its own words and icon.
TEST_F(TranscriptionSessionsPanelTest, AnEmptyListAndAListTheFiltersEmptyAreToldApart)
{
    PatientTranscriptionSessionsPanel* panel = open();
    auto* search = panel->findChild<FilterBar*>();
    ASSERT_NE(search, nullptr);
    type(search->searchField(), "nada parecido");
    // Sessions hidden by a search still count in the total, so the badge reads zero of ten and
    // does not vanish.
    ASSERT_TRUE(waitUntil([&] { return countBadge(panel) == "0 de 10"; }));
    EXPECT_TRUE(waitUntil([&] { return shows(panel, QStringLiteral("Nenhuma gravação encontrada")); }));
    EXPECT_TRUE(shows(panel, QStringLiteral("Ajuste os filtros ou limpe a busca para ver outras gravações.")));
    EXPECT_TRUE(cardIds(panel).isEmpty());

    // The new answer takes effect only at the next reading, which is why the list is refreshed
    // below. It is put in place first, so whichever reading comes next brings the empty list.
    service().replace("GET", "/v1/patients/1/transcription-sessions",
        FakeAnswer::json(QJsonObject { { "sessions", QJsonArray {} } }));
    // With the search still set, an empty list could be put down to the filters; clearing it
    // leaves the lack of recordings as the only reason.
    search->searchField()->clearAction()->trigger();
    QAbstractButton* refresh = nullptr;
    // The refresh button is told by its tooltip.
    for (QAbstractButton* candidate : panel->findChildren<QAbstractButton*>())
        if (candidate->toolTip() == u"Atualizar")
            refresh = candidate;
    ASSERT_NE(refresh, nullptr);
    refresh->click();
    ASSERT_TRUE(waitUntil([&] { return shows(panel, QStringLiteral("Nenhuma gravação ainda")); }));
    EXPECT_TRUE(shows(panel,
        QStringLiteral(
            "Inicie uma gravação na aba Evolução para registrar a consulta. As transcrições aparecerão aqui.")));
    EXPECT_TRUE(countBadge(panel).isEmpty()) << "no count without sessions";
    auto* icon = findNamed<QLabel>(panel, "sessionsEmptyIcon");
    ASSERT_NE(icon, nullptr);
    // The size is taken in device-independent units, so the check holds whatever the pixel ratio
    // of the screen.
    EXPECT_EQ(icon->pixmap().deviceIndependentSize().toSize(), QSize(48, 48));
    // An icon that was not drawn would still have its size. Asking for more than 20 solid pixels
    // in the accent's primary colour shows that something is painted, and the next check that no
    // other colour is.
    EXPECT_GT(paintedPixels(icon->pixmap(), currentAccent().primary).solid, 20);
    EXPECT_EQ(paintedPixels(icon->pixmap(), currentAccent().primary).offColor, 0);
    grabToPng(panel, QStringLiteral("recordings_tab_empty"));
}

// A poll that brings the same list keeps the header's buttons: the trash stays under the keyboard and takes
// the click.
TEST_F(TranscriptionSessionsPanelTest, ThePollKeepsTheKeyboardOnTheTrash)
{
    PatientTranscriptionSessionsPanel* panel = open();
    // The guarded pointer turns null if the header is built again and the old button deleted, so
    // the checks after the poll can tell a kept button from a replaced one.
    const QPointer<QAbstractButton> trash = findNamed<QAbstractButton>(panel, "sessionsTrash");
    ASSERT_NE(trash, nullptr);
    trash->setFocus(Qt::TabFocusReason);
    // The focus has to be on the button before the poll, or finding it there afterwards would say
    // nothing about the poll.
    ASSERT_EQ(window().focusWidget(), trash.data());
    const QString path = QStringLiteral("/v1/patients/1/transcription-sessions");
    const size_t reads = service().requestsTo("GET", path).size();
    bench.clock.advance(std::chrono::seconds(5));
    // A request is counted when it reaches the service, before the panel has taken in the answer.
    // Waiting for the loading to end as well puts the checks after any redraw.
    ASSERT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", path).size() == reads + 1 && !panel->isLoading(); }));
    EXPECT_EQ(countBadge(panel), "9 de 10");
    EXPECT_EQ(findNamed<QAbstractButton>(panel, "sessionsTrash"), trash.data());
    EXPECT_EQ(window().focusWidget(), trash.data());
    // Two null pointers would compare equal, so the button is also required to exist before it is
    // clicked.
    ASSERT_FALSE(trash.isNull());
    QTest::mouseClick(trash, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] {
        auto* dialog = findNamed<AppDialog>(&window(), "recordingTrashDialog");
        return dialog && dialog->isVisible();
    }));
}

// Three operations on the same recording, in an order that matters: the split starts once the trim
// has been told as done, and the merge once the separated recording is listed. Each is checked by
// its notice and by the body it sent.
TEST_F(TranscriptionSessionsPanelTest, TrimSplitAndMerge)
{
    PatientTranscriptionSessionsPanel* panel = open();
    ASSERT_TRUE(expand(panel, "5906"));
    // The answer is queued before the click that asks for it. It stands for a range from 12.5
    // seconds into f5911 to 30 seconds into f5913, and those four values come back in the request
    // checked below.
    answers().answerNext(recordingTrimDialogKey,
        QVariant::fromValue(RecordingTrimRange { QStringLiteral("f5911"), 12.5, QStringLiteral("f5913"), 30 }));
    ASSERT_TRUE(click(card(panel, "5906"), "Cortar início e fim do áudio"));
    ASSERT_TRUE(
        waitUntil([&] { return notices().contains("Áudio cortado: a consulta ficou só com o trecho escolhido."); }));
    // The whole body is compared, so a missing field and one too many both fail.
    EXPECT_EQ(lastBody("5906", "trim"),
        (QJsonObject { { "start_stored_file_id", "f5911" }, { "start_seconds", 12.5 },
            { "end_stored_file_id", "f5913" }, { "end_seconds", 30 } }));
    // The split happens at the second part, once asked in a question 480 wide.
    QAbstractButton* split = nullptr;
    // After the trim the card may be in the middle of being made again, so the card and its button
    // are looked up at each try until both are there.
    ASSERT_TRUE(waitUntil([&] {
        TranscriptionSessionCard* found = card(panel, "5906");
        split = found ? button(found, "Cortar a partir daqui") : nullptr;
        return split != nullptr;
    }));
    QTest::mouseClick(split, Qt::LeftButton);
    AppDialog* asked = shownConfirmation();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->width(), 480);
    EXPECT_TRUE(shows(asked, "Cortar a gravação no trecho 2"));
    ASSERT_TRUE(click(asked, "Cortar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Gravação cortada em duas."); }));
    // The part is named by its stored file: the question spoke of the second part, and that is
    // f5912.
    EXPECT_EQ(lastBody("5906", "split"), (QJsonObject { { "stored_file_id", "f5912" } }));
    // The new recording must be in the list before the merge starts, so that its menu is opened on
    // the list as read after the split.
    ASSERT_TRUE(waitUntil([&] { return shows(panel, "Gravação separada"); }));
    // The two parts of one consultation, on the same clinic day, become one.
    answers().answerNext(AppChoiceDialog::dialogKey, QStringLiteral("5910"));
    ASSERT_TRUE(menu(panel, "5906", "Unir com outra gravação"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Gravações unidas numa só."); }));
    // The recording whose menu was used stays and is named in the address; the body names the one
    // it takes in, which then leaves the list.
    EXPECT_EQ(lastBody("5906", "merge"), (QJsonObject { { "session_id", "5910" } }));
    ASSERT_TRUE(waitUntil([&] { return !cardIds(panel).contains("5910"); }));
}

// A failed session explains itself and offers a retry only when it has audio; while its transcription or its
// cut runs, the button doing it turns busy and the tools that would change the audio go away or wait.
TEST_F(TranscriptionSessionsPanelTest, FailuresRetryAndBusyAudioWorkShowWhatTheyAreDoing)
{
    // Covers three cards: 5905 without audio, 5903 with its transcription held on the way, and
    // 5906 with its cut held on the way.
    PatientTranscriptionSessionsPanel* panel = open();
    // The card is made again at every redraw: each look finds it anew.
    const auto on = [&](const char* id, const char* text) {
        TranscriptionSessionCard* found = card(panel, QString::fromUtf8(id));
        return found ? button(found, QString::fromUtf8(text)) : nullptr;
    };
    // Takes a null button as not busy, so it can be given whatever the search returned. The busy
    // state is read from the icon the button holds.
    const auto busy = [](QAbstractButton* shown) {
        const BusyButtonIcon* arc = shown ? shown->findChild<BusyButtonIcon*>() : nullptr;
        return arc && arc->isBusy();
    };
    ASSERT_TRUE(expand(panel, "5905"));
    EXPECT_TRUE(shows(card(panel, "5905"),
        "A gravação foi interrompida antes do primeiro trecho ser salvo (a aba fechou nos primeiros minutos). Não há "
        "áudio para recuperar."));
    EXPECT_FALSE(on("5905", "Tentar novamente")) << "nothing to transcribe without audio";

    // An answer that never comes keeps the transcription running, so the passing state can be
    // looked at for as long as needed. It has to be set before the press.
    service().replace("POST", sessionPath("5903", "transcribe"), FakeAnswer::hanging());
    ASSERT_TRUE(expand(panel, "5903"));
    QAbstractButton* retry = on("5903", "Tentar novamente");
    ASSERT_TRUE(retry);
    // Checked before the press, so the busy arc found later is known to come from it.
    EXPECT_FALSE(busy(retry));
    EXPECT_EQ(retry->property("variant").toString(), u"tonal");
    EXPECT_TRUE(on("5903", "Cortar início e fim do áudio"));
    QTest::mouseClick(retry, Qt::LeftButton);
    QAbstractButton* running = nullptr;
    // The button is recognised by its new words, and the assignment inside the condition keeps the
    // one found for the checks that follow.
    ASSERT_TRUE(waitUntil([&] { return (running = on("5903", "Transcrevendo…")) != nullptr; }));
    EXPECT_FALSE(running->isEnabled());
    EXPECT_TRUE(busy(running));
    // While the text is being made the tools that change or copy the audio are taken away. During
    // a cut, further down, duplicating stays in sight but disabled.
    EXPECT_FALSE(on("5903", "Cortar início e fim do áudio"));
    EXPECT_FALSE(on("5903", "Duplicar gravação"));
    grabToPng(card(panel, "5903"), "recordings_card_transcribing");

    // The cut is held in the same way, on another card; the transcription of 5903 is still waiting
    // for its answer meanwhile.
    service().replace("POST", sessionPath("5906", "trim"), FakeAnswer::hanging());
    ASSERT_TRUE(expand(panel, "5906"));
    answers().answerNext(recordingTrimDialogKey,
        QVariant::fromValue(RecordingTrimRange { QStringLiteral("f5911"), 12.5, QStringLiteral("f5913"), 30 }));
    ASSERT_TRUE(click(card(panel, "5906"), "Cortar início e fim do áudio"));
    QAbstractButton* cutting = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (cutting = on("5906", "Cortando o áudio…")) != nullptr; }));
    EXPECT_FALSE(cutting->isEnabled());
    EXPECT_TRUE(busy(cutting));
    // Looked up after the card shows the cut as running, since a button found earlier would belong
    // to the card before its redraw.
    QAbstractButton* duplicate = on("5906", "Duplicar gravação");
    ASSERT_TRUE(duplicate);
    EXPECT_FALSE(duplicate->isEnabled());
    grabToPng(card(panel, "5906"), "recordings_card_cutting");
}

// Goes through the question twice: first with the real dialog, to read its words and cancel it,
// then with an answer queued in advance, to follow the copy.
TEST_F(TranscriptionSessionsPanelTest, DuplicatingAsksFirstAndOpensTheCopy)
{
    PatientTranscriptionSessionsPanel* panel = open();
    // The ids before the copy serve twice: to see that one more card arrives, and to find out
    // which one it is.
    const QStringList before = cardIds(panel);
    // Cancelled, nothing is sent.
    ASSERT_TRUE(menu(panel, "5906", "Duplicar gravação"));
    AppDialog* asked = nullptr;
    // An earlier test's dialog may still be on its way out: the question is the one named so.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->objectName() == u"confirmDialog")
                asked = qobject_cast<AppDialog*>(widget);
        return asked != nullptr;
    }));
    EXPECT_EQ(asked->width(), 480);
    grabDialogToPng(asked, QStringLiteral("recording_duplicate_confirm"));
    // The question points to the trim tool, so a copy can be cut down to one consultation.
    EXPECT_TRUE(findNamed<QLabel>(asked, "confirmMessage")
                    ->text()
                    .contains(u"use \"Cortar início e fim do áudio\" para deixar só a sua consulta"));
    // A closed dialog may be deleted as well as hidden. The guarded pointer covers both, where a
    // plain one could be left pointing at nothing.
    const QPointer<AppDialog> question(asked);
    ASSERT_TRUE(click(asked, "Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return !question || !question->isVisible(); }));
    // Looked at only once the dialog is gone, so a request set off by its closing would have been
    // seen.
    EXPECT_TRUE(service().requestsTo("POST", sessionPath("5906", "duplicate")).empty());

    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(menu(panel, "5906", "Duplicar gravação"));
    ASSERT_TRUE(waitUntil([&] { return cardIds(panel).size() == before.size() + 1; }));
    EXPECT_EQ(service().requestsTo("POST", sessionPath("5906", "duplicate")).size(), 1u);
    QString copy;
    // The id of the copy is given by the service, so it is found as the one id that was not listed
    // before.
    for (const QString& id : cardIds(panel))
        if (!before.contains(id))
            copy = id;
    // Nothing in the test opens the copy: the panel has to expand it by itself.
    EXPECT_TRUE(panel->isExpanded(copy));
    EXPECT_FALSE(notices().isEmpty());
}

// Follows one recording out of the list and another back into it. The patient is picked by a
// queued answer, while the confirmation is left to appear so that its words can be read.
TEST_F(TranscriptionSessionsPanelTest, TransferTrashAndRestore)
{
    PatientTranscriptionSessionsPanel* panel = open();
    answers().answerNext(PatientSearchDialog::dialogKey, QJsonObject { { "id", 2 }, { "full_name", "Bruno Lima" } });
    ASSERT_TRUE(menu(panel, "5904", "Passar para outro paciente"));
    AppDialog* asked = shownConfirmation();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->width(), 480);
    EXPECT_TRUE(findNamed<QLabel>(asked, "confirmMessage")->text().contains(u"vai para a ficha de Bruno Lima."));
    ASSERT_TRUE(click(asked, "Passar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Gravação passada para o outro paciente."); }));
    // The id was given as the number 2 in the answer of the search and goes out as the text "2".
    EXPECT_EQ(lastBody("5904", "transfer"), (QJsonObject { { "patient_id", "2" } }));
    ASSERT_TRUE(waitUntil([&] { return !cardIds(panel).contains("5904"); }));
    // The trash lists what was deleted; restoring keeps it open and brings the recording back.
    QTest::mouseClick(findNamed<QAbstractButton>(panel, "sessionsTrash"), Qt::LeftButton);
    AppDialog* trash = nullptr;
    // The dialog can be found before it is on screen, so the wait asks for both.
    ASSERT_TRUE(waitUntil(
        [&] { return (trash = findNamed<AppDialog>(&window(), "recordingTrashDialog")) && trash->isVisible(); }));
    EXPECT_TRUE(shows(trash, "Consulta antiga"));
    grabToPng(trash, "recordings_trash");
    ASSERT_TRUE(click(trash, "Restaurar"));
    // The trash held this one recording, so restoring it leaves the empty message in a dialog that
    // is still open.
    ASSERT_TRUE(waitUntil([&] { return shows(trash, "Nenhuma gravação na lixeira."); }));
    EXPECT_EQ(service().requestsTo("POST", sessionPath("5909", "restore")).size(), 1u);
    // The list behind the dialog takes the recording back without the trash being closed.
    ASSERT_TRUE(waitUntil([&] { return cardIds(panel).contains("5909"); }));
}

// A change whose answer was lost may have been made: it is told as unknown, never as refused, and the list read
// again shows where the recording stands.
TEST_F(TranscriptionSessionsPanelTest, AChangeWhoseAnswerIsLostIsToldAsUnknownAndTheListIsReadAgain)
{
    PatientTranscriptionSessionsPanel* panel = open();
    // Each case names the recording and the operation, how to ask for it, and what the list shows
    // once it has been read again. The checks are the same for all, so a further operation needs
    // only a new entry.
    const struct
    {
        const char* id;
        const char* action;
        std::function<bool()> press;
        std::function<bool()> shownAfter;
    } cases[] = {
        { "5904", "transfer",
            [&] {
                // Two questions come one after the other, the patient and the confirmation, so
                // both answers are queued before the menu is used.
                answers().answerNext(
                    PatientSearchDialog::dialogKey, QJsonObject { { "id", 2 }, { "full_name", "Bruno Lima" } });
                answers().answerNext(confirmDialogKey, true);
                return menu(panel, "5904", "Passar para outro paciente");
            },
            [&] { return !cardIds(panel).contains("5904"); } },
        { "5901", "finalize", [&] { return click(card(panel, "5901"), "Recuperar gravação"); },
            [&] { return card(panel, "5901") && !button(card(panel, "5901"), "Recuperar gravação"); } },
        { "5906", "archive", [&] { return menu(panel, "5906", "Arquivar"); },
            [&] { return !cardIds(panel).contains("5906"); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // The cases give the same notice, so only those newer than this mark count; one left by
        // the case before would otherwise satisfy the wait.
        const int since = newestNotice();
        const QString path = sessionPath(QString::fromLatin1(c.id), QString::fromLatin1(c.action));
        // The service does the work and then drops its answer. The change is therefore real, and
        // only a new reading of the list can show it.
        service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork });
        // The case before had the list read again, so the card may still be on its way back.
        ASSERT_TRUE(waitUntil([&] { return card(panel, QString::fromLatin1(c.id)) != nullptr; }));
        ASSERT_TRUE(c.press());
        ASSERT_TRUE(waitUntil([&] { return noticesSince(since).contains(ErrorTexts::unconfirmedSave); }))
            << notices().join(" | ").toStdString();
        EXPECT_TRUE(waitUntil(c.shownAfter)) << "the list was not read again";
        // One request and no more: the panel does not send the change again on its own.
        EXPECT_EQ(service().requestsTo("POST", path).size(), 1u);
        // The full list is compared, so a word of success or of refusal beside the unknown outcome
        // would fail too.
        EXPECT_EQ(noticesSince(since), QStringList { ErrorTexts::unconfirmedSave });
    }
    // A restore from the trash whose answer was lost: the list behind the dialog shows the recording back.
    service().injectFault("POST", sessionPath("5909", "restore"), { FakeFault::Kind::dropAfterWork });
    QTest::mouseClick(findNamed<QAbstractButton>(panel, "sessionsTrash"), Qt::LeftButton);
    AppDialog* trash = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (trash = findNamed<AppDialog>(&window(), "recordingTrashDialog")) && trash->isVisible(); }));
    ASSERT_TRUE(click(trash, "Restaurar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_TRUE(waitUntil([&] { return cardIds(panel).contains("5909"); })) << "the list was not read again";
    // Pressed again, it is the same restore.
    QAbstractButton* again = nullptr;
    // The button has to be enabled again, or the second press would do nothing.
    ASSERT_TRUE(waitUntil([&] { return (again = button(trash, "Restaurar")) && again->isEnabled(); }));
    QTest::mouseClick(again, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", sessionPath("5909", "restore")).size() == 2; }));
    const auto restores = service().requestsTo("POST", sessionPath("5909", "restore"));
    // The same key on both requests lets the service take the second for a repeat of the first.
    EXPECT_EQ(restores[0].header("Idempotency-Key"), restores[1].header("Idempotency-Key"));
}

// A deletion asked for whose answer was lost goes again under its key; the dialog left then, the list is
// read again, as the request may have been taken, and nothing is told as done.
TEST_F(TranscriptionSessionsPanelTest, ADeletionLeftAfterALostAnswerReadsTheListAgain)
{
    PatientTranscriptionSessionsPanel* panel = open();
    ASSERT_TRUE(menu(panel, "5906", "Excluir"));
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (dialog = findNamed<AppDialog>(&window(), "recordingDeletionDialog")) && dialog->isVisible(); }));
    findNamed<QPlainTextEdit>(dialog, "deletionReason")->setPlainText(QStringLiteral("Gravação de outra pessoa"));
    const QString path = sessionPath("5906", "deletion-requests");
    // The fault is set for two requests, as the helper below presses twice and both answers have
    // to be lost.
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, QStringLiteral("Excluir"), "POST", path));
    // Counted after both presses and just before leaving, so the further reading is tied to the
    // closing of the dialog.
    const size_t reads = service().requestsTo("GET", "/v1/patients/1/transcription-sessions").size();
    ASSERT_TRUE(click(dialog, "Cancelar"));
    EXPECT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/patients/1/transcription-sessions").size() > reads;
    })) << "the list is read again";
    // Neither of the two endings may be told, the request sent to the owner or the recording
    // deleted, as no answer ever said which it was.
    EXPECT_FALSE(notices().contains("Solicitação enviada ao proprietário."));
    EXPECT_FALSE(notices().contains("Gravação excluída. Fica na lixeira por 7 dias."));
}

// Duplicating or cutting again after a lost answer is the same request under the same key, so the service does
// it once; asked after an answer, it is a new one.
TEST_F(TranscriptionSessionsPanelTest, AnOperationAskedAgainAfterALostAnswerKeepsItsKey)
{
    PatientTranscriptionSessionsPanel* panel = open();
    // Each entry holds one way of asking for an operation, from the menu or button to the answered
    // dialog, so the loop below can repeat it without knowing which one it is.
    const QList<PressedWrite> writes {
        { "duplicate", "POST", sessionPath("5906", "duplicate"),
            [&] {
                answers().answerNext(confirmDialogKey, true);
                return waitUntil([&] { return card(panel, "5906") != nullptr; })
                    && menu(panel, "5906", "Duplicar gravação");
            } },
        { "trim", "POST", sessionPath("5906", "trim"),
            [&] {
                // Only a start is given, 4 seconds into f5911; the empty end leaves the rest of
                // the recording as it is. The range is the same at each press, so the request is
                // too.
                answers().answerNext(recordingTrimDialogKey,
                    QVariant::fromValue(RecordingTrimRange { QStringLiteral("f5911"), 4, std::nullopt, std::nullopt }));
                QAbstractButton* cut = nullptr;
                // After the press before, the card may be redrawn or its button disabled for a
                // while, and a click then would be lost. The wait asks for a button that can take
                // it.
                if (!waitUntil([&] {
                        TranscriptionSessionCard* found = card(panel, "5906");
                        cut = found ? button(found, "Cortar início e fim do áudio") : nullptr;
                        return cut && cut->isVisible() && cut->isEnabled();
                    }))
                    return false;
                QTest::mouseClick(cut, Qt::LeftButton);
                return true;
            } },
    };
    // The button for the cut sits among the details, so the card is opened once before the presses
    // begin.
    ASSERT_TRUE(expand(panel, "5906"));
    for (const PressedWrite& write : writes) {
        SCOPED_TRACE(write.name);
        // One fault only: it takes the answer of the first press, and the two after it are
        // answered.
        service().injectFault(write.method, write.path, { FakeFault::Kind::dropAfterWork });
        // Three presses give keys in the pattern A, A, B: the first loses its answer, the second
        // repeats it under the same key and is answered, and the third is a new request with a key
        // of its own.
        for (int press = 0; press < 3; ++press) {
            const size_t before = service().requestsTo(write.method, write.path).size();
            const int since = newestNotice();
            ASSERT_TRUE(write.press());
            // The notice is waited for along with the request, since the outcome of one press
            // decides the key of the next.
            ASSERT_TRUE(waitUntil([&] {
                return service().requestsTo(write.method, write.path).size() == before + 1
                    && !noticesSince(since).isEmpty();
            }));
        }
        EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo(write.method, write.path))));
    }
}

// Recovering an interrupted recording is asked once however often its button is pressed while on its way.
TEST_F(TranscriptionSessionsPanelTest, ARecoveryOnItsWayIsNotAskedTwice)
{
    PatientTranscriptionSessionsPanel* panel = open();
    // Held without an answer, so the recovery is still on its way during the presses that follow.
    service().replace("POST", sessionPath("5901", "finalize"), FakeAnswer::hanging());
    QAbstractButton* recover = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        TranscriptionSessionCard* found = card(panel, "5901");
        recover = found ? button(found, "Recuperar gravação") : nullptr;
        return recover != nullptr;
    }));
    // The first press may have the card made again and this button deleted. The guarded pointer
    // tells whether there is still something to press.
    const QPointer<QAbstractButton> pressed(recover);
    QTest::mouseClick(recover, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", sessionPath("5901", "finalize")).size() == 1; }));
    if (pressed)
        QTest::mouseClick(pressed, Qt::LeftButton);
    // The menu is a second way to the same operation and must hold back as well.
    ASSERT_TRUE(menu(panel, "5901", "Recuperar gravação"));
    // There is no event to wait for when nothing should happen, so a few rounds give a second
    // request the time to show itself before the count.
    for (int i = 0; i < 5; ++i)
        detail::processEventsOrSleep();
    EXPECT_EQ(service().requestsTo("POST", sessionPath("5901", "finalize")).size(), 1u);
}

// The deletion dialog keeps the reason typed until the service took the request.
TEST_F(TranscriptionSessionsPanelTest, TheDeletionDialogKeepsItsReasonUntilTheRequestSucceeded)
{
    PatientTranscriptionSessionsPanel* panel = open();
    // The first request is refused with a message of the service, which has to reach the user
    // after the words of the dialog.
    service().replace("POST", sessionPath("5906", "deletion-requests"),
        FakeAnswer::json(QJsonObject { { "message", "Tente mais tarde." } }, 422));
    ASSERT_TRUE(menu(panel, "5906", "Excluir"));
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (dialog = findNamed<AppDialog>(&window(), "recordingDeletionDialog")) && dialog->isVisible(); }));
    auto* reason = findNamed<QPlainTextEdit>(dialog, "deletionReason");
    EXPECT_TRUE(waitUntil([&] { return dialog->focusWidget() == reason; })) << "the reason is asked at once";
    // Two lines to start, growing to four.
    settleLayouts();
    // The height with no text yet is the measure for the two checks that follow.
    const int twoLines = reason->height();
    // Six lines are typed, but the field grows only by the two between its starting height and its
    // limit of four. The small tolerance allows for rounding of the line spacing.
    reason->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6"));
    settleLayouts();
    EXPECT_NEAR(double(reason->height() - twoLines), 2 * QFontMetricsF(reason->font()).lineSpacing(), 1.5);
    // A short text brings the field back to its first height, so the growth is not kept.
    reason->setPlainText(QStringLiteral("Gravação de outra pessoa"));
    settleLayouts();
    EXPECT_EQ(reason->height(), twoLines);
    ASSERT_TRUE(click(dialog, "Excluir"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Erro ao excluir: Tente mais tarde."); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(reason->toPlainText(), "Gravação de outra pessoa");
    // With "executed" false the request was taken but the recording not deleted, so the notice
    // speaks of the owner and not of the trash.
    service().replace(
        "POST", sessionPath("5906", "deletion-requests"), FakeAnswer::json(QJsonObject { { "executed", false } }));
    ASSERT_TRUE(click(dialog, "Excluir"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Solicitação enviada ao proprietário."); }));
    // The reason was not typed again after the refusal: what is sent is the text the dialog kept.
    EXPECT_EQ(lastBody("5906", "deletion-requests"), (QJsonObject { { "reason", "Gravação de outra pessoa" } }));
}

// Follows one audio through four answers for its address: one of the storage, one of another kind,
// one that cannot be read, and a failure. Both playing and copying are tried, except with the
// unreadable one, which is only played.
TEST_F(TranscriptionSessionsPanelTest, AudioOpensOnlyFromTheServicesStorage)
{
    PatientTranscriptionSessionsPanel* panel = open();
    ASSERT_TRUE(expand(panel, "5902"));
    service().replace("GET", "/v1/files/f5902/download-url",
        FakeAnswer::json(QJsonObject { { "download_url", "https://armazenamento.exemplo/f5902.wav?assinatura=x" } }));
    QAbstractButton* play = findNamed<QWidget>(card(panel, "5902"), "audio-5902")->findChild<QAbstractButton*>();
    ASSERT_NE(play, nullptr);
    QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !desktop.opened.isEmpty(); }));
    EXPECT_EQ(desktop.opened.last().host(), "armazenamento.exemplo");
    ASSERT_TRUE(menu(panel, "5902", "Copiar URL do áudio"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("URL do áudio copiado"); }));
    // Replaces the address first and presses play afterwards, as it is asked for at the press. The
    // button is looked up each time, since a redraw may have replaced the card.
    const auto playFrom = [&](const QString& address) {
        service().replace(
            "GET", "/v1/files/f5902/download-url", FakeAnswer::json(QJsonObject { { "download_url", address } }));
        QTest::mouseClick(
            findNamed<QWidget>(card(panel, "5902"), "audio-5902")->findChild<QAbstractButton*>(), Qt::LeftButton);
    };
    // An address that is not the storage's is neither opened nor copied.
    desktop.opened.clear();
    // The list of openings was emptied just before, so finding it empty after the notice speaks
    // for this address alone.
    playFrom(QStringLiteral("file:///etc/passwd"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Não foi possível abrir o áudio"); }));
    EXPECT_TRUE(desktop.opened.isEmpty());
    ASSERT_TRUE(menu(panel, "5902", "Copiar URL do áudio"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("URL do áudio indisponível"); }));
    // One that is no address at all says so.
    playFrom(QStringLiteral("https://[armazenamento"));
    // The bracket that opens the host is never closed, so the text does not parse as an address,
    // and the notice differs from the one for an address that parses but is not accepted.
    ASSERT_TRUE(waitUntil([&] { return notices().contains("URL de áudio inválida"); }));
    EXPECT_TRUE(desktop.opened.isEmpty());
    // An address the service could not give is no screen's to tell: it reaches the crash reports, and
    // nothing is opened, copied or said.
    service().replace("GET", "/v1/files/f5902/download-url",
        FakeAnswer::json(QJsonObject { { "message", "Armazenamento fora do ar." } }, 500));
    const CrashReporter& reports = readProvider(crashReporterProvider);
    const qsizetype reportsBefore = reports.events().size();
    const int noticesBefore = newestNotice();
    // The copy made earlier in the test left an address in the clipboard; without this the last
    // check could not tell it from a new one.
    QApplication::clipboard()->clear();
    QTest::mouseClick(
        findNamed<QWidget>(card(panel, "5902"), "audio-5902")->findChild<QAbstractButton*>(), Qt::LeftButton);
    // Playing and copying are waited for one after the other, each adding one report, so neither
    // can pass on the strength of the other.
    ASSERT_TRUE(waitUntil([&] { return reports.events().size() == reportsBefore + 1; }));
    ASSERT_TRUE(menu(panel, "5902", "Copiar URL do áudio"));
    ASSERT_TRUE(waitUntil([&] { return reports.events().size() == reportsBefore + 2; }));
    EXPECT_TRUE(reports.events().last().message.contains("Armazenamento fora do ar."));
    // The mark was set before both presses, so this covers the two together.
    EXPECT_EQ(noticesSince(noticesBefore), QStringList());
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

// Runs the same operation twice on one recording, first failing and then done, and looks for the
// notice of success only after the second.
TEST_F(TranscriptionSessionsPanelTest, ATranscriptionCountsOnlyWhenTheTextChanged)
{
    PatientTranscriptionSessionsPanel* panel = open();
    service().replace("POST", sessionPath("5903", "transcribe"),
        FakeAnswer::json(QJsonObject { { "message", "Cota esgotada." } }, 504));
    ASSERT_TRUE(menu(panel, "5903", "Transcrever áudio"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Cota esgotada."); }));
    EXPECT_FALSE(notices().contains("Áudio transcrito com sucesso"));
    // The second press has to wait until the first transcription is over and its card is back,
    // since the menu is reached through the card.
    ASSERT_TRUE(waitUntil([&] { return !panel->isTranscribing("5903") && card(panel, "5903"); }));
    service().replace(
        "POST", sessionPath("5903", "transcribe"), FakeAnswer::json(QJsonObject { { "session", QJsonObject() } }));
    ASSERT_TRUE(menu(panel, "5903", "Transcrever áudio"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Áudio transcrito com sucesso"); }));
}

// Opens the record with a session named in its route, adds the summary to the note, and then lets
// a poll go by to see that the dialog does not return.
TEST_F(TranscriptionSessionsPanelTest, TheLinkedSessionOpensOnceAndItsTextGoesToTheNote)
{
    PatientTranscriptionSessionsPanel* panel = open(QStringLiteral("5906"));
    RecordingAiDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RecordingAiDialog>()) != nullptr; }));
    // The dialog can be on screen before its summary has been loaded, and there is nothing to add
    // until then.
    ASSERT_TRUE(waitUntil([&] { return !dialog->summaryEditor()->toPlainText().isEmpty(); }));
    ASSERT_TRUE(click(dialog, "Adicionar o resumo"));
    ASSERT_TRUE(waitUntil([&] { return added.size() == 1; }));
    EXPECT_TRUE(added.first().text.contains("Resumo da consulta"));
    EXPECT_TRUE(added.first().recordedAt.has_value());
    EXPECT_TRUE(notices().contains("Texto adicionado à caixa de evolução do Histórico"));
    const QString sessions = QStringLiteral("/v1/patients/1/transcription-sessions");
    const size_t read = service().requestsTo("GET", sessions).size();
    bench.clock.advance(std::chrono::seconds(5));
    // The tick reads the sessions again; their answer is what could open the linked one a second time.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", sessions).size() > read; }));
    // The request counts as soon as it is sent, so a check made at that point would come before
    // the answer had any chance to open the dialog.
    ASSERT_TRUE(waitUntilAllAnswered(service(), "GET", sessions));
    EXPECT_EQ(visibleDialog<RecordingAiDialog>(), nullptr);
    EXPECT_NE(panel, nullptr);
}

// A title that wraps gets every line's height, on the wide and the small window, and its lines stay above the
// badges under it.
TEST_F(TranscriptionSessionsPanelTest, AWrappedTitleShowsAllItsLines)
{
    const QString title = QStringLiteral("Consulta em andamento em outro computador da recepção, retorno de avaliação "
                                         "da dor lombar com exames trazidos pela paciente");
    // The title is changed in the store before the panel opens, so the first reading already
    // brings it.
    devService().store().update("transcription_sessions", "5901", QJsonObject { { "title", title } });
    PatientTranscriptionSessionsPanel* panel = open();
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        settleLayouts();
        // A label that wraps gets its height from its width, so more rounds are given for the
        // layout to come to rest before it is measured.
        for (int pass = 0; pass < 3; ++pass)
            detail::processEventsOrSleep();
        TranscriptionSessionCard* shown = card(panel, "5901");
        ASSERT_NE(shown, nullptr);
        auto* label = findNamed<QLabel>(shown, "sessionTitle");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), title);
        const int lineHeight = label->fontMetrics().lineSpacing();
        // Shows first that the title really takes two lines or more at this width; on a single
        // line the check after it would prove little.
        EXPECT_GE(label->heightForWidth(label->width()), 2 * lineHeight) << "the title wraps at " << size.width();
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << size.width();
        const AppBadge* status = nullptr;
        for (const AppBadge* badge : shown->findChildren<AppBadge*>())
            if (badge->label() == u"Gravando")
                status = badge;
        ASSERT_NE(status, nullptr);
        // The two widgets may have different parents, so both points are mapped into the card
        // before they are compared: the lower edge of the title must not pass the upper edge of
        // the badge.
        EXPECT_LE(label->mapTo(shown, QPoint(0, label->height())).y(), status->mapTo(shown, QPoint(0, 0)).y())
            << size.width();
        grabToPng(shown, QStringLiteral("recordings_card_wrapped_title_%1").arg(size.width()));
    }
}

// Beside the record's side panel a card is narrower than its window: its buttons then never overlap, the
// recovery's and the AI assistant's worded buttons giving way to their icons.
TEST_F(TranscriptionSessionsPanelTest, ANarrowCardKeepsEveryButtonWholeAndApart)
{
    PatientTranscriptionSessionsPanel* panel = open();
    // Collects the boxes of the visible buttons in the card's own coordinates, so that boxes from
    // different parents can be compared. Buttons placed directly in the details are left out.
    const auto buttonsOf = [&](QWidget* shown) {
        QList<QRect> boxes;
        for (const QAbstractButton* each : shown->findChildren<QAbstractButton*>())
            if (each->isVisible() && each->parentWidget()->objectName() != QStringLiteral("sessionDetails"))
                boxes.append(QRect(each->mapTo(shown, QPoint()), each->size()));
        return boxes;
    };
    struct Case
    {
        QSize window;
        int panelWidth;
        bool worded;
    };
    // A width of 0 means that the panel is not limited. In the second case it is held to 520,
    // where the worded buttons are expected to have lost their words.
    for (const Case& c : { Case { { 1366, 768 }, 0, true }, Case { { 1024, 700 }, 520, false } }) {
        SCOPED_TRACE(c.panelWidth);
        resizeWindow(c.window.width(), c.window.height());
        panel->setMaximumWidth(c.panelWidth > 0 ? c.panelWidth : QWIDGETSIZE_MAX);
        settleLayouts();
        for (int pass = 0; pass < 3; ++pass)
            detail::processEventsOrSleep();
        TranscriptionSessionCard* shown = card(panel, "5901");
        ASSERT_NE(shown, nullptr);
        // The search goes by the words on the button, so null here means that it is down to its
        // icon, not that it is missing.
        EXPECT_EQ(button(shown, "Resumo e prompts") != nullptr, c.worded);
        EXPECT_EQ(button(shown, "Recuperar gravação") != nullptr, c.worded);
        const QList<QRect> boxes = buttonsOf(shown);
        // With too few boxes the comparison below would pass without comparing anything.
        ASSERT_GE(boxes.size(), 3);
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(shown->rect().contains(boxes.at(i)));
            // Starting after i compares each pair once: for three boxes these are 0 with 1, 0 with
            // 2 and 1 with 2. Boxes that touch without sharing a pixel do not intersect.
            for (qsizetype j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes.at(i).intersects(boxes.at(j)));
        }
        // Keeping the buttons apart must not use up the title's room, so it has a least width as
        // well.
        EXPECT_GE(findNamed<QWidget>(shown, "sessionTitle")->width(), 120);
        grabToPng(shown, QStringLiteral("recordings_card_buttons_%1").arg(shown->width()));
    }
}

} // namespace oravela::tests
