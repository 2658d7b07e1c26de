// The temporary substitutions page against the development service: the list and its count, a new one
// through the form (what it refuses, what it sends), and a removal asked about first.

#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/member_pair_row.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/agenda_settings/models/temporary_assignments.h"
#include "features/agenda_settings/widgets/temporary_assignments_screen.h"

#include "lost_save_retry.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the substitutions page through its named widgets and compares what the page shows (its
// list, its count badge, the notices) with the requests the service recorded. The page answers
// asynchronously, so checks on a result come after a waitUntil that names the state expected.
// Answers, faults and dialog replies are prepared on the service or on answers() before the press
// that uses them up. Tests that start from the seeded list begin with open(); the one without
// members shows the page itself, and the subtitle table needs no page.
class TemporaryAssignmentsTest : public ScreenTest
{
protected:
    // Returns once the first load has ended, so callers can read assignments() at once. The check
    // is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value; a
    // load that times out is recorded as a failure and the test still goes on.
    TemporaryAssignmentsScreen* open()
    {
        session();
        resizeWindow(1024, 700);
        auto* screen = show(new TemporaryAssignmentsScreen);
        EXPECT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
        return screen;
    }
};

} // namespace

// Calls the formatter directly. A missing end date takes the arrow with it, a blank reason takes
// its separator, a start date that is no date ("logo") is shown as it came, and an empty object
// gives an empty text.
TEST_F(TemporaryAssignmentsTest, TheSubtitleShowsThePeriodAndTheReason)
{
    const struct
    {
        QJsonObject assignment;
        const char* subtitle;
    } cases[] = {
        { QJsonObject { { "start_date", "2025-03-10" }, { "end_date", "2025-03-14" }, { "reason", "Férias" } },
            "10/03/2025 → 14/03/2025 · Férias" },
        { QJsonObject { { "start_date", "2025-03-10" } }, "10/03/2025" },
        { QJsonObject { { "start_date", "logo" }, { "reason", " " } }, "logo" },
        { QJsonObject {}, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(temporary_assignments::subtitle(c.assignment), QString::fromUtf8(c.subtitle));
}

// Follows one form from opening to saved entry. The same dialog serves the four refusals and the
// accepted save, so its fields carry over from one step to the next.
TEST_F(TemporaryAssignmentsTest, ANewSubstitutionIsCheckedThenSentAndListed)
{
    TemporaryAssignmentsScreen* screen = open();
    // The service starts with one stored substitution. That is what makes the label singular here
    // and plural, with 2, at the end.
    EXPECT_EQ(screen->assignments().size(), 1);
    EXPECT_EQ(screen->countBadge()->label(), u"1 substituição");
    grabToPng(&window(), "temporary_assignments_1024");
    auto* pair = findNamed<MemberPairRow>(screen, QStringLiteral("memberPairRow"));
    ASSERT_TRUE(pair) << "the card names both people with their avatars";
    EXPECT_TRUE(pair->isOneLine());
    resizeWindow(420, 700);
    // The row rearranges itself only when the layout runs, so its height and line count are read
    // after this.
    settleLayouts();
    EXPECT_FALSE(pair->isOneLine()) << "a narrow card puts the substitute under the titular";
    EXPECT_GE(pair->height(), pair->minimumSizeHint().height()) << "and grows to hold both";
    grabToPng(&window(), "temporary_assignments_420");
    resizeWindow(1024, 700);

    screen->openForm();
    AppFormDialog* form = nullptr;
    // The condition also stores the dialog it finds, so form is set by the time the wait succeeds.
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<AppFormDialog>()) != nullptr; }));
    auto* save = findNamed<QPushButton>(form, QStringLiteral("assignmentSave"));
    // Both days take dates from 2020 to 2100, which leaves the 2030 dates below inside the range:
    // what is refused there is the pair of dates, not a single day.
    for (const char* name : { "assignmentStart", "assignmentEnd" }) {
        const auto* day = findNamed<AppDateField>(form, QString::fromLatin1(name));
        EXPECT_EQ(day->firstDate(), QDate(2020, 1, 1)) << name;
        EXPECT_EQ(day->lastDate(), QDate(2100, 1, 1)) << name;
    }
    // Each row mends what the row before was refused for: first no substitute, then the same
    // person twice, then no end day, then an end on 1 March before a start on 4 March. A null
    // QDate stands for a day not filled in.
    const struct
    {
        const char* original;
        const char* substitute;
        QDate start;
        QDate end;
        const char* notice;
    } refused[] = {
        { "Dra. Ana Souza", nullptr, {}, {}, "Selecione titular e substituto." },
        { "Dra. Ana Souza", "Dra. Ana Souza", {}, {}, "Titular e substituto devem ser diferentes." },
        { "Dra. Ana Souza", "Dr. Bruno Lima", QDate(2030, 3, 4), {}, "Informe o período." },
        { "Dra. Ana Souza", "Dr. Bruno Lima", QDate(2030, 3, 4), QDate(2030, 3, 1),
            "O fim deve ser depois do início." },
    };
    // The order of the rows matters, since the form is not reset between them.
    for (const auto& r : refused) {
        ASSERT_TRUE(chooseOption(
            findNamed<AppSelectField>(form, QStringLiteral("assignmentOriginal")), QString::fromUtf8(r.original)));
        // A null substitute leaves the select untouched. This means "none chosen" in the first row
        // alone, as later rows have already picked somebody.
        if (r.substitute) {
            ASSERT_TRUE(chooseOption(findNamed<AppSelectField>(form, QStringLiteral("assignmentSubstitute")),
                QString::fromUtf8(r.substitute)));
        }
        findNamed<AppDateField>(form, QStringLiteral("assignmentStart"))->setValue(r.start);
        findNamed<AppDateField>(form, QStringLiteral("assignmentEnd"))->setValue(r.end);
        save->click();
        // The four notices differ, so one told for an earlier row cannot pass for a later one.
        EXPECT_TRUE(notices().contains(QString::fromUtf8(r.notice))) << r.notice;
    }
    // Checked before the valid save, while an empty record still proves that no refused form was
    // sent.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/agenda/temporary-assignments").empty());

    // Titular, substitute and the start of 4 March remain from the last refused row; moving the
    // end from 1 to 8 March is enough to make the form valid.
    findNamed<AppDateField>(form, QStringLiteral("assignmentEnd"))->setValue(QDate(2030, 3, 8));
    // The spaces around the word are there for the check below that the reason is sent trimmed.
    type(findNamed<QLineEdit>(form, QStringLiteral("assignmentReason")), QStringLiteral(" Congresso "));
    save->click();
    // Read straight after the click with no wait between, because the fields are locked only while
    // the answer is outstanding.
    EXPECT_FALSE(findNamed<QLineEdit>(form, QStringLiteral("assignmentReason"))->isEnabled())
        << "nothing is chosen while the save runs: the form closes on its answer";
    EXPECT_FALSE(findNamed<AppSelectField>(form, QStringLiteral("assignmentSubstitute"))->isEnabled());
    // The second entry shows that the POST was made and answered, so front() below has a request
    // to read.
    ASSERT_TRUE(waitUntil([screen] { return screen->assignments().size() == 2; }));
    const QJsonObject body = service().requestsTo("POST", "/v1/agenda/temporary-assignments").front().json().toObject();
    // The form was filled by name, but the body carries user ids, and the day goes out as an ISO
    // date.
    EXPECT_EQ(body.value(u"original_user_id"), QJsonValue(1));
    EXPECT_EQ(body.value(u"substitute_user_id"), QJsonValue(2));
    EXPECT_EQ(body.value(u"start_date").toString(), u"2030-03-04");
    EXPECT_EQ(body.value(u"reason").toString(), u"Congresso");
    EXPECT_EQ(screen->countBadge()->label(), u"2 substituições");
}

// A form left after its answers were lost may have stored the substitution: the page reads the list again.
TEST_F(TemporaryAssignmentsTest, AFormLeftAfterALostAnswerHasTheListReadAgain)
{
    TemporaryAssignmentsScreen* screen = open();
    // Fixes the starting point: the two entries awaited at the end are this one and the one stored
    // without an answer.
    ASSERT_EQ(screen->assignments().size(), 1);
    screen->openForm();
    AppFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<AppFormDialog>()) != nullptr; }));
    ASSERT_TRUE(chooseOption(
        findNamed<AppSelectField>(form, QStringLiteral("assignmentOriginal")), QStringLiteral("Dra. Ana Souza")));
    ASSERT_TRUE(chooseOption(
        findNamed<AppSelectField>(form, QStringLiteral("assignmentSubstitute")), QStringLiteral("Dr. Bruno Lima")));
    findNamed<AppDateField>(form, QStringLiteral("assignmentStart"))->setValue(QDate(2030, 3, 4));
    findNamed<AppDateField>(form, QStringLiteral("assignmentEnd"))->setValue(QDate(2030, 3, 8));
    const QString path = QStringLiteral("/v1/agenda/temporary-assignments");
    // The service does the work and then drops the answer, for two POSTs, one for each save. Both
    // attempts together must add one entry: 1 + 1 = 2, while a repeat stored again would give 3.
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), form, QStringLiteral("Salvar"), "POST", path));
    // Counted just before the form is left, so the page's earlier reads are not taken for the new
    // one.
    const std::size_t reads = service().requestsTo("GET", path).size();
    ASSERT_TRUE(click(form, QStringLiteral("Cancelar")));
    // A request is recorded before its answer reaches the page, so the wait asks for the new read
    // and for its result.
    ASSERT_TRUE(waitUntil(
        [&] { return service().requestsTo("GET", path).size() > reads && screen->assignments().size() == 2; }));
}

// With no member to choose both create buttons wait; "Atualizar" waits while the first list is read.
TEST_F(TemporaryAssignmentsTest, WithoutMembersNothingCanBeCreated)
{
    // Both answers are replaced before the page is shown, because it starts reading then.
    service().replace(
        "GET", "/v1/agenda/temporary-assignments", FakeAnswer::json(QJsonObject { { "assignments", QJsonArray {} } }));
    // The list answers at once and the members after 3.5 seconds. That holds the page in its
    // loading state long enough to look at the refresh button.
    service().replace("GET", "/v1/access/members",
        FakeAnswer::json(QJsonObject { { "members", QJsonArray {} } }).after(std::chrono::milliseconds(3500)));
    session();
    // open() would wait the loading out, and the loading state is the first thing checked here.
    auto* screen = show(new TemporaryAssignmentsScreen);
    ASSERT_TRUE(screen->isLoading());
    EXPECT_FALSE(findNamed<QAbstractButton>(screen, QStringLiteral("assignmentsRefresh"))->isEnabled());
    ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
    EXPECT_TRUE(findNamed<QAbstractButton>(screen, QStringLiteral("assignmentsRefresh"))->isEnabled());
    // Zero takes the plural form.
    EXPECT_EQ(screen->countBadge()->label(), u"0 substituições");
    auto* first = findNamed<QPushButton>(screen, QStringLiteral("assignmentsCreateFirst"));
    // The pointer is tested first, so a missing button fails here instead of crashing on the next
    // line.
    ASSERT_TRUE(first && first->isVisible()) << "the empty state's button";
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(findNamed<AppCreateButton>(screen, QStringLiteral("assignmentsCreate"))->isEnabled());
}

// The same bin is pressed twice, first with the question declined and then with it accepted. 6601
// is the id of the seeded substitution.
TEST_F(TemporaryAssignmentsTest, RemovingAsksFirst)
{
    TemporaryAssignmentsScreen* screen = open();
    // The reply is queued before the press, so it is there when the question comes up.
    answers().answerNext(confirmDialogKey, false);
    EXPECT_EQ(findNamed<AppIconButton>(screen, QStringLiteral("assignmentRemove"))->iconName(), u"delete");
    findNamed<AppIconButton>(screen, QStringLiteral("assignmentRemove"))->click();
    // A reply no longer pending means the question took it. Without this wait, the check that no
    // DELETE was sent could pass before anything had been asked.
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(confirmDialogKey); })) << "the question was asked";
    settleLayouts();
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/agenda/temporary-assignments/6601").empty());
    answers().answerNext(confirmDialogKey, true);
    findNamed<AppIconButton>(screen, QStringLiteral("assignmentRemove"))->click();
    // The list must be empty and the loading over, as the empty state is looked for right after.
    ASSERT_TRUE(waitUntil([screen] { return screen->assignments().isEmpty() && !screen->isLoading(); }));
    EXPECT_FALSE(service().requestsTo("DELETE", "/v1/agenda/temporary-assignments/6601").empty());
    EXPECT_EQ(screen->countBadge()->label(), u"0 substituições");
    const auto* empty = screen->findChild<EmptyState*>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->iconName(), u"swap_horiz") << "the empty page wears the swap mark";
}

// A removal whose answer was lost may have removed it: told as unconfirmed, never as a failure, and the
// list read again shows it gone.
TEST_F(TemporaryAssignmentsTest, ARemovalWhoseAnswerIsLostIsToldAsUnconfirmedAndTheListIsReadAgain)
{
    TemporaryAssignmentsScreen* screen = open();
    // The fault is set on the route with {id}, so it needs no concrete id. The service removes the
    // entry and then drops the answer.
    service().injectFault("DELETE", "/v1/agenda/temporary-assignments/{id}", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    findNamed<AppIconButton>(screen, QStringLiteral("assignmentRemove"))->click();
    // On a timeout the notices that did appear are printed, which tells a wrong message from none.
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // Looked at after the unconfirmed notice has arrived, when the outcome has already been told.
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível remover.")));
    // The page saw no answer to its DELETE, so an empty list shows that it asked the service
    // again.
    EXPECT_TRUE(waitUntil([screen] { return screen->assignments().isEmpty() && !screen->isLoading(); }));
}

// "Voltar para a equipe" returns to the page that opened the substitutions, or goes to the team when the
// page was reached directly.
TEST_F(TemporaryAssignmentsTest, BackReturnsToWhereTheUserCameFrom)
{
    TemporaryAssignmentsScreen* screen = open();
    AppRouter& router = readProvider(appRouterProvider);
    // The screen was shown without the router, so the router is placed by hand below, and the spy
    // records what the page asks for when there is nothing to return to.
    QSignalSpy asked(screen, &TemporaryAssignmentsScreen::navigationRequested);
    router.go(QStringLiteral("/agenda/substituicoes"));
    ASSERT_FALSE(router.canPop());
    findNamed<AppIconButton>(screen, QStringLiteral("assignmentsBack"))->click();
    ASSERT_EQ(asked.count(), 1);
    // takeFirst also empties the spy, so the zero at the end counts from here and not from the
    // start of the test.
    EXPECT_EQ(asked.takeFirst().at(0).toString(), u"/equipe");

    router.go(QStringLiteral("/agenda"));
    // push, unlike go, keeps "/agenda" beneath the page, and canPop confirms it. Back then pops
    // the router itself and emits no signal.
    router.push(QStringLiteral("/agenda/substituicoes"));
    ASSERT_TRUE(router.canPop());
    findNamed<AppIconButton>(screen, QStringLiteral("assignmentsBack"))->click();
    EXPECT_EQ(router.current().location(), u"/agenda");
    EXPECT_EQ(asked.count(), 0) << "nothing else is asked";
}

// Two reads over a shown list ("Atualizar" pressed twice): the older answer, arriving last, never replaces
// the newer one.
TEST_F(TemporaryAssignmentsTest, AnOlderReadArrivingLastLeavesTheNewerList)
{
    TemporaryAssignmentsScreen* screen = open();
    ASSERT_EQ(screen->assignments().size(), 1);
    const QString path = QStringLiteral("/v1/agenda/temporary-assignments");
    // Served twice in one list, the stale entry gives a size of 2, apart from the 1 at the start
    // and the 0 of the newer answer.
    const QJsonObject stale { { "id", "old" }, { "original_user_name", "Antiga" } };
    int reads = 0;
    service().replace("GET", path, [&reads, stale](const RecordedRequest&) {
        ++reads;
        // The first read is held for 3.5 seconds and later ones are answered at once, which turns
        // the order of arrival around.
        if (reads == 1)
            return FakeAnswer::json(QJsonObject { { "assignments", QJsonArray { stale, stale } } })
                .after(std::chrono::milliseconds(3500));
        return FakeAnswer::json(QJsonObject { { "assignments", QJsonArray {} } });
    });
    // The first load was answered too, so the two refreshes are counted from this base.
    const int answered = service().answersTo("GET", path);
    auto* refresh = findNamed<QAbstractButton>(screen, QStringLiteral("assignmentsRefresh"));
    refresh->click();
    // The second press waits until the service has received the first, so that read number 1 is
    // surely the older one.
    ASSERT_TRUE(waitUntil([&reads] { return reads == 1; }));
    refresh->click();
    // The newer, empty list is on screen while the older answer is still on its way.
    ASSERT_TRUE(waitUntil([screen] { return screen->assignments().isEmpty(); }));
    // Until the older answer came in as well.
    ASSERT_TRUE(waitUntil([&] { return service().answersTo("GET", path) == answered + 2; }));
    settleLayouts();
    EXPECT_TRUE(screen->assignments().isEmpty()) << "the older answer came last and was shown";
    EXPECT_EQ(screen->countBadge()->label(), u"0 substituições");
}
