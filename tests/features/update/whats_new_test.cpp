// The what's-new dialog as a signed-in user meets it: the newest released entry after the shell starts,
// the question after a quick close, the seen day sent to the service, and nothing a second time.

#include "core/auth/auth_notifier.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/update/changelog_service.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/prompt_turns.h"
#include "features/auth/choose_clinic_dialog.h"
#include "features/home/home_shell.h"
#include "features/update/whats_new_dialog.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Builds an entry with a single change whose description is the title plus " em detalhe", so a
// test can tell the shown details from the title.
QJsonObject whatsNewEntry(const QString& date, const QString& title, const QString& type = "feature")
{
    return { { "date", date }, { "title", title },
        { "changes",
            QJsonArray { QJsonObject { { "type", type }, { "description", QString(title + " em detalhe") } } } } };
}

// A reporter result that is finished as soon as it is called; co_return is what makes the empty
// body a coroutine.
QCoro::Task<void> whatsNewReportedNothing() { co_return; }

class WhatsNewTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Four cases in one file: an old entry, yesterday's, one whose date cannot be read as a
        // day, and one dated today. The tests expect yesterday's to be the one offered, so the
        // last two must be passed over.
        const QJsonArray entries { whatsNewEntry(whatsNewDay(-10), "Agenda mais rápida", "improvement"),
            whatsNewEntry(whatsNewDay(-1), "Atalhos na barra", "feature"),
            whatsNewEntry(QStringLiteral("em breve"), "Sem data definida", "fix"),
            whatsNewEntry(whatsNewDay(0), "Chega amanhã", "fix") };
        QFile file(m_folder.filePath("changelog.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject { { "entries", entries } }).toJson());
        file.close();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        // The path is copied into the factory because the QFile is local to SetUp. The file was
        // closed above, so its content is on disk before a service reads it.
        scope().overrideWith(changelogServiceProvider,
            [path = file.fileName()](ProviderScope&) { return std::make_unique<ChangelogService>(path); });
    }

    // The changelog counts days on the computer's calendar: the test clock's day in the machine's zone.
    QDate today() { return wallClock().now().toLocalTime().date(); }
    // Gives the day in the form the changelog uses: with a clock at 2026-12-16, whatsNewDay(-1) is
    // "2026-12-15" and whatsNewDay(-10) is "2026-12-06".
    QString whatsNewDay(int fromToday) { return today().addDays(fromToday).toString(Qt::ISODate); }

    // The order matters: the last seen day, the answer to the clinic question and the route are
    // all in place before the shell is created, since the shell acts on them once it is shown.
    HomeShell* showShell(const QString& lastSeen)
    {
        session();
        changeUser({ { "last_seen_changelog", lastSeen } });
        answers().answerNext(ChooseClinicDialog::dialogKey, std::nullopt); // the login's clinic question
        scope().read(appRouterProvider).go("/agenda");
        HomeShell* shell = show(new HomeShell);
        resizeWindow(1280, 860);
        return shell;
    }
    // The dialog, once the shell has drawn and its delay has passed.
    WhatsNewDialog* dialogAfterTheDelay()
    {
        WhatsNewDialog* dialog = nullptr;
        // Time moves 250 ms with each poll, so the delay runs out even if the shell starts it some
        // polls late. The dialog is looked for after each step, so it is caught soon after it
        // opens.
        EXPECT_TRUE(waitUntil([&] {
            clock.advance(250ms);
            return (dialog = visibleDialog<WhatsNewDialog>()) != nullptr;
        }));
        return dialog;
    }
    // Lists the days in the order they were sent and keeps repeats, so a day sent twice would show
    // as two items.
    QStringList seenDates()
    {
        QStringList dates;
        for (const RecordedRequest& request : service().requestsTo("PUT", "/v1/profile/changelog-seen"))
            dates.append(request.json().toObject().value(u"date").toString());
        return dates;
    }

    ManualClock clock;
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(WhatsNewTest, ShowsTheNewerEntryOnceAndRecordsItsDay)
{
    showShell(whatsNewDay(-10));
    WhatsNewDialog* dialog = dialogAfterTheDelay();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, "Atalhos na barra em detalhe"));
    EXPECT_TRUE(shows(dialog, today().addDays(-1).toString("dd/MM/yyyy")));
    EXPECT_FALSE(shows(dialog, "Agenda mais rápida")); // already seen
    EXPECT_FALSE(shows(dialog, "Sem data definida"));
    EXPECT_FALSE(shows(dialog, "Chega amanhã"));
    grabToPng(dialog, "whats_new_dialog");

    // Five seconds of reading count as a real look, so closing brings no question. The next test
    // closes after three and is asked.
    clock.advance(5s);
    ASSERT_TRUE(click(dialog, "Entendi"));
    ASSERT_TRUE(waitUntil([this] { return !seenDates().isEmpty(); }));
    EXPECT_EQ(seenDates(), QStringList { whatsNewDay(-1) });
    EXPECT_FALSE(visibleDialog<AppDialog>());

    // Seen on the service: the next run offers nothing.
    ChangelogService nextRun(m_folder.filePath("changelog.json"));
    // A second service on the same file stands for the next run: with yesterday as the last seen
    // day, neither the undated entry nor today's is offered.
    EXPECT_TRUE(nextRun.getUnseenEntries(whatsNewDay(-1), today()).isEmpty());
}

TEST_F(WhatsNewTest, AQuickCloseAsksOnceAndTheDayIsRecordedWhateverTheAnswer)
{
    showShell(QString());
    WhatsNewDialog* dialog = dialogAfterTheDelay();
    ASSERT_TRUE(dialog);
    clock.advance(3s);
    ASSERT_TRUE(click(dialog, "Entendi"));
    // Between the news and the invitation no other prompt may take the screen.
    EXPECT_FALSE(readProvider(promptTurnsProvider).isFree());
    AppDialog* invite = nullptr;
    // The type alone could match another open dialog, so the words are checked too.
    ASSERT_TRUE(waitUntil([&] {
        invite = visibleDialog<AppDialog>();
        return invite && shows(invite, "Fechou sem querer?");
    }));
    ASSERT_TRUE(click(invite, "Ver novidades"));
    WhatsNewDialog* again = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (again = visibleDialog<WhatsNewDialog>()) != nullptr; }));
    ASSERT_TRUE(click(again, "Entendi")); // quick again, but asked only once
    ASSERT_TRUE(waitUntil([this] { return !seenDates().isEmpty(); }));
    EXPECT_FALSE(visibleDialog<AppDialog>());
    EXPECT_TRUE(readProvider(promptTurnsProvider).isFree());
    // The dialog was shown and closed twice, yet the day went to the service once.
    EXPECT_EQ(seenDates(), QStringList { whatsNewDay(-1) });
}

TEST_F(WhatsNewTest, ASupportSessionAndASecondOfferInTheSameRunShowNothing)
{
    HomeShell* shell = showShell(QString());
    // The support session starts after the shell is shown but before its delay has passed, so the
    // state must be looked at when the dialog is due.
    changeUser({ { "impersonation", QJsonObject { { "active", true } } } });
    // Twenty steps of 250 ms make 5 s, and events are handled after each one, so a dialog that was
    // going to open has had its chance.
    for (int step = 0; step < 20; ++step) {
        clock.advance(250ms);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(visibleDialog<WhatsNewDialog>());

    QStringList reported;
    answers().answerNext(WhatsNewDialog::dialogKey, true);
    answers().answerNext(WhatsNewDialog::inviteKey, false); // closed at once, so the question comes
    // Called directly with a reporter that collects the day in place of the service. The offer the
    // shell held back did not use up the run's one showing, so this call does show the dialog.
    waitForTask(WhatsNewDialog::maybeShow(shell, QString(), [&reported](QString date) {
        reported.append(date);
        return whatsNewReportedNothing();
    }));
    EXPECT_EQ(reported, QStringList { whatsNewDay(-1) });
    waitForTask(WhatsNewDialog::maybeShow(shell, QString(), [&reported](QString date) {
        reported.append(date);
        return whatsNewReportedNothing();
    }));
    // The second call in the same run returns without reporting again, so the list keeps its
    // single day. The service received nothing either, because both calls used the local reporter.
    EXPECT_EQ(reported.size(), 1);
    EXPECT_TRUE(seenDates().isEmpty());
}
