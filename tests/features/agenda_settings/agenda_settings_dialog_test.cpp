// The agenda's settings dialog as the agenda opens it: tabs built at their first visit, the opening window
// and slot length, what is refused, and the agenda drawing the stored hours at once.

#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/appointments/agenda_schedule_json.h"
#include "features/agenda/screens/agenda_screen.h"
#include "features/agenda_settings/agenda_settings_dialog.h"
#include "features/agenda_settings/widgets/agenda_general_tab.h"
#include "features/agenda_settings/widgets/agenda_professionals_tab.h"
#include "features/agenda_settings/widgets/agenda_settings_dialog_view.h"
#include "features/agenda_settings/widgets/online_booking_settings_tab.h"
#include "features/reminders/widgets/powered_by_switch.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Tests reach the dialog by two routes. open() calls showAgendaSettingsDialog directly, so the
// result lands in `answer`. openFromAgenda() clicks the agenda's own button, which leaves `answer`
// a null pointer; those tests judge by notices, by the requests the fake service recorded and by
// the screen's schedule.
class AgendaSettingsDialogTest : public ScreenTest
{
protected:
    // Undoes SetUp in reverse: dialogs close first, while window() can still be used, and the base
    // teardown comes last.
    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    void SetUp() override
    {
        ScreenTest::SetUp();
        // Needs the scope the base SetUp prepares, and comes before session() and any screen, so
        // that whatever reads the clock provider from then on gets the manual clock.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1366, 768);
        session();
    }

    // Opens the dialog over the window; `answer` receives what it answered once it closed.
    AgendaSettingsDialogView* open(AgendaScheduleSettings current, int initialTab = 0)
    {
        // The answer is shared: the dialog may still close after the test ended.
        answer = std::make_shared<Answer>();
        // Everything the coroutine needs is a parameter, not a capture. The lambda is a temporary
        // that dies at the end of this statement, while parameters are copied into the coroutine's
        // frame and survive its suspension. The task is dropped on purpose: it runs on by itself
        // and fills `out` when the dialog closes.
        [](QWidget* context, AgendaScheduleSettings settings, int tab, std::shared_ptr<Answer> out) -> QCoro::Task<> {
            auto awaitedOut = co_await showAgendaSettingsDialog(context, settings, tab);
            *out = std::move(awaitedOut.saved);
        }(&window(), current, initialTab, answer);
        auto* dialog = visibleDialog<AgendaSettingsDialogView>();
        // EXPECT, because ASSERT cannot be used in a function that returns a value. A caller may
        // therefore get null and has to check before using the dialog.
        EXPECT_TRUE(dialog);
        return dialog;
    }

    // Captions in bar order, read from the tab bar and not from the pages, so tabs whose content
    // is not built yet are listed too.
    static QStringList tabLabels(AgendaSettingsDialogView* dialog)
    {
        QStringList labels;
        for (int index = 0; index < dialog->tabs()->tabBar()->count(); ++index)
            labels.append(dialog->tabs()->tabBar()->tabText(index));
        return labels;
    }

    // Types the start, then the end, and saves nothing. In between, the pair may be out of order,
    // for instance a start of 18:00 over an end still at 09:00; that is harmless because the
    // window is judged when the save button is clicked.
    static void setHours(AgendaGeneralTab* tab, const QString& start, const QString& end)
    {
        retype(tab->startField()->edit(), start);
        retype(tab->endField()->edit(), end);
    }

    // The agenda page with its settings button; answers the dialog it opened.
    AgendaSettingsDialogView* openFromAgenda(AgendaScreen*& screen)
    {
        screen = show(new AgendaScreen({}));
        // Gives the screen the same function open() calls. It has to be set before the settings
        // button is clicked.
        screen->hostSettings(showAgendaSettingsDialog);
        // Loading also ends when the read fails, so this wait serves the tests with an unavailable
        // service as well.
        EXPECT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
        auto* settings = findNamed<QAbstractButton>(screen, QStringLiteral("agenda-settings"));
        EXPECT_TRUE(settings);
        // EXPECT does not leave the function, so this return keeps a missing button from being
        // dereferenced below.
        if (!settings)
            return nullptr;
        settings->click();
        AgendaSettingsDialogView* dialog = nullptr;
        // Each poll assigns `dialog`, so the poll that succeeds leaves the found pointer behind;
        // after a timeout it is still null.
        EXPECT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AgendaSettingsDialogView>()) != nullptr; }));
        return dialog;
    }

    // The organisation as the service holds it, with the clinic's hours stored under "agenda".
    static FakeAnswer organizationWithHours(const AgendaScheduleSettings& hours)
    {
        // The hours sit three levels deep in what a GET answers: organization, settings, agenda. A
        // PUT body starts one level lower, at settings, which is why lastSentAgenda() does not
        // look for "organization".
        return FakeAnswer::json(QJsonObject { { "organization",
            QJsonObject { { "settings", QJsonObject { { "agenda", agendaScheduleToJson(hours) } } } } } });
    }

    // Takes the latest PUT, so after a retry it shows the second attempt. With no PUT, or with a
    // key missing on the way, the result is an empty object.
    QJsonObject lastSentAgenda()
    {
        const auto puts = service().requestsTo("PUT", "/v1/settings/organization");
        return puts.empty() ? QJsonObject()
                            : puts.back().json().toObject().value(u"settings").toObject().value(u"agenda").toObject();
    }

    ManualClock clock;
    using Answer = std::optional<std::optional<AgendaScheduleSettings>>;
    // Two levels of optional: the outer one is filled once the dialog has closed, the inner one
    // holds hours only if they were saved. Closed without saving thus means has_value() is true
    // and **answer is nullopt.
    std::shared_ptr<Answer> answer;
};

} // namespace

TEST_F(AgendaSettingsDialogTest, OpensOnTheAskedTabAndBuildsEachTabAtItsFirstVisit)
{
    // An index outside the range goes to the nearest end: -1 shows the first tab, and 9 shows the
    // last, which is index 5.
    const struct
    {
        int asked;
        QString shown;
    } cases[] = { { -1, "Geral" }, { 0, "Geral" }, { 1, "Mensagens" }, { 2, "Profissionais" }, { 3, "Salas" },
        { 4, "Agendamento online" }, { 9, "Guia de procedimento" } };
    for (const auto& c : cases) {
        AgendaSettingsDialogView* dialog = open({}, c.asked);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(tabLabels(dialog).join(u'|'),
            QStringLiteral("Geral|Mensagens|Profissionais|Salas|Agendamento online|Guia de procedimento"));
        const int current = dialog->tabs()->currentIndex();
        EXPECT_EQ(dialog->tabs()->tabBar()->tabText(current), c.shown) << c.asked;
        // Content must exist for the current tab and for no other. Opening at 2, for example,
        // gives false, false, true, false, false, false.
        for (int index = 0; index < 6; ++index)
            EXPECT_EQ(dialog->tabContent(index) != nullptr, index == current) << c.asked << " tab " << index;
        dialog->reject();
        // Each round waits for the close before the next open(), which replaces `answer` and looks
        // for a visible dialog again.
        ASSERT_TRUE(waitUntil([this] { return answer->has_value(); }));
        EXPECT_EQ(**answer, std::nullopt);
    }
}

TEST_F(AgendaSettingsDialogTest, AnEditInAnotherTabIsStillThereAfterComingBack)
{
    AgendaSettingsDialogView* dialog = open({}, 4);
    auto* booking = qobject_cast<OnlineBookingSettingsTab*>(dialog->tabContent(4));
    ASSERT_TRUE(booking);
    // An enabled save button is taken as the sign that the tab is ready; typing earlier could be
    // overwritten by values that arrive later.
    ASSERT_TRUE(waitUntil([booking] { return booking->saveButton()->isEnabled(); }));
    retype(findNamed<QLineEdit>(booking, QStringLiteral("onlineBookingHorizon")), QStringLiteral("12"));
    dialog->tabs()->setCurrentIndex(0);
    dialog->tabs()->setCurrentIndex(4);
    // The same pointer means the page was kept and not rebuilt. The next two checks make sure the
    // 12 survives both as text in the field and as the number in the tab's choices.
    EXPECT_EQ(dialog->tabContent(4), booking);
    EXPECT_EQ(findNamed<QLineEdit>(booking, QStringLiteral("onlineBookingHorizon"))->text(), u"12");
    EXPECT_EQ(booking->choices().horizonDays, 12);
}

TEST_F(AgendaSettingsDialogTest, SavingAnswersTheHoursAndRefusesAWindowThatDoesNotEndAfterItStarts)
{
    // Hours are minutes since midnight: 480 is 8 * 60, shown as 08:00, and 1080 is 18 * 60, shown
    // as 18:00. The third value is the slot length in minutes.
    AgendaSettingsDialogView* dialog = open({ 480, 1080, 20 });
    AgendaGeneralTab* tab = dialog->generalTab();
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->startField()->text(), u"08:00");
    EXPECT_EQ(tab->endField()->text(), u"18:00");
    EXPECT_EQ(tab->intervalField()->value().toInt(), 30) << "20 is no option: 30 shows";
    const struct
    {
        QWidget* root;
        const char* name;
    } marks[] = { { dialog, "agendaSettingsMark" }, { tab, "agendaGeneralClock" } };
    for (const auto& mark : marks) {
        const auto* label = findNamed<QLabel>(mark.root, QString::fromLatin1(mark.name));
        ASSERT_TRUE(label) << mark.name;
        // The label existing is not enough: a null pixmap would mean its picture is missing.
        EXPECT_FALSE(label->pixmap().isNull()) << mark.name;
    }
    EXPECT_FALSE(button(tab, QStringLiteral("Salvar configurações"))->icon().isNull()) << "the check mark";
    grabToPng(&window(), "agenda_settings_general_1366");

    // An equal pair, a reversed pair, and midnight as the end. 00:00 counts as minute 0 and not
    // 1440, so 08:00 to 00:00 is refused like any reversed window.
    const struct
    {
        const char* start;
        const char* end;
    } refused[] = { { "09:00", "09:00" }, { "18:00", "08:00" }, { "08:00", "00:00" } };
    for (const auto& r : refused) {
        setHours(tab, QString::fromLatin1(r.start), QString::fromLatin1(r.end));
        click(tab, QStringLiteral("Salvar configurações"));
        EXPECT_TRUE(notices().contains(QStringLiteral("O horário final deve ser maior que o inicial"))) << r.end;
        EXPECT_TRUE(dialog->isVisible()) << r.end;
    }
    setHours(tab, QStringLiteral("07:30"), QStringLiteral("19:00"));
    click(tab, QStringLiteral("Salvar configurações"));
    ASSERT_TRUE(waitUntil([this] { return answer->has_value(); }));
    EXPECT_EQ(**answer, (AgendaScheduleSettings { 450, 1140, 20 })) << "an untouched interval comes back as it was";
}

TEST_F(AgendaSettingsDialogTest, ChoosingAnIntervalAnswersIt)
{
    AgendaSettingsDialogView* dialog = open({ 480, 1080, 30 });
    ASSERT_TRUE(chooseOption(dialog->generalTab()->intervalField(), QStringLiteral("45 min")));
    click(dialog->generalTab(), QStringLiteral("Salvar configurações"));
    ASSERT_TRUE(waitUntil([this] { return answer->has_value(); }));
    // Only the interval was touched, so both hours must come back as they were given.
    EXPECT_EQ(**answer, (AgendaScheduleSettings { 480, 1080, 45 }));
}

TEST_F(AgendaSettingsDialogTest, FitsTheSmallestWindow)
{
    // Resized before opening, so that the dialog takes its size from the small window and not from
    // the fixture's 1366 by 768.
    resizeWindow(1024, 700);
    AgendaSettingsDialogView* dialog = open({});
    EXPECT_LE(dialog->height(), 700);
    EXPECT_LE(dialog->width(), 1024);
    grabToPng(dialog, "agenda_settings_general_1024");
}

TEST_F(AgendaSettingsDialogTest, TheAgendaStoresTheNewHoursAndDrawsThemAtOnce)
{
    auto* screen = show(new AgendaScreen({}));
    screen->hostSettings(showAgendaSettingsDialog);
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
    auto* settings = findNamed<QAbstractButton>(screen, QStringLiteral("agenda-settings"));
    ASSERT_TRUE(settings);
    settings->click();
    AgendaSettingsDialogView* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AgendaSettingsDialogView>()) != nullptr; }));
    setHours(dialog->generalTab(), QStringLiteral("06:00"), QStringLiteral("21:00"));
    click(dialog->generalTab(), QStringLiteral("Salvar configurações"));
    // The notice marks the end of the save, so the request and the agenda's state can be read
    // below without further waiting.
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Configurações da agenda salvas")); }));
    const auto puts = service().requestsTo("PUT", "/v1/settings/organization");
    // Has to stop the test when it fails, since front() on an empty list is undefined.
    ASSERT_EQ(puts.size(), 1u);
    const QJsonObject sent = puts.front().json().toObject().value(u"settings").toObject();
    EXPECT_EQ(sent.keys(), QStringList { "agenda" }) << "the clinic's other settings are left as they are";
    EXPECT_EQ(sent.value(u"agenda").toObject().value(u"start_minute").toInt(), 360);
    // 21:00 is 21 * 60 = 1260. There is no wait here: the agenda must already hold the new hours
    // when the notice appears.
    EXPECT_EQ(screen->state().schedule(), (AgendaScheduleSettings { 360, 1260, 30 }));
}

// The hours' save lost its answer and the dialog was then left: the agenda reads the hours again and shows
// what the service holds, without saying they were saved.
TEST_F(AgendaSettingsDialogTest, LeftAfterALostAnswerTheAgendaReadsItsHoursAgain)
{
    AgendaScreen* screen = nullptr;
    AgendaSettingsDialogView* dialog = openFromAgenda(screen);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([dialog] { return dialog->generalTab()->saveButton()->isEnabled(); }));
    // Injected once the dialog is ready. The service carries out the PUT and then drops the
    // answer, so it holds 360 to 1260 while the dialog cannot know whether the save happened.
    service().injectFault("PUT", "/v1/settings/organization", { FakeFault::Kind::dropAfterWork });
    setHours(dialog->generalTab(), QStringLiteral("06:00"), QStringLiteral("21:00"));
    click(dialog->generalTab(), QStringLiteral("Salvar configurações"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    // The dialog is left only after the attempt is over and the button is usable again.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->generalTab()->saveButton()->isEnabled(); }));
    // Escape on typed hours asks first; the user drops them.
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    // The reply to the question is queued before this call, because rejecting is what brings the
    // question up.
    dialog->reject();
    ASSERT_TRUE(waitUntil([screen] { return screen->state().schedule().startMinute == 360; }));
    EXPECT_EQ(screen->state().schedule(), (AgendaScheduleSettings { 360, 1260, 30 }));
    EXPECT_FALSE(notices().contains(QStringLiteral("Configurações da agenda salvas")));
}

TEST_F(AgendaSettingsDialogTest, TheMessagesTabShowsTheRulesUnderTheCreditSwitchAndTheProfessionalsTabTheTeam)
{
    resizeWindow(1024, 700);
    AgendaSettingsDialogView* dialog = open({}, 1);
    QWidget* messages = dialog->tabContent(1);
    ASSERT_TRUE(messages);
    auto* credit = messages->findChild<PoweredBySwitch*>();
    ASSERT_TRUE(credit) << "the reminders screen carries the clinic's credit switch";
    ASSERT_TRUE(waitUntil([credit] { return credit->isShown(); }));
    // The rule cards arrive after the tab is built, so the screenshot has to wait for one of them.
    ASSERT_TRUE(waitUntil([messages] { return messages->findChild<QWidget*>(QStringLiteral("reminderRuleCard")); }));
    settleLayouts();
    grabToPng(dialog, "agenda_settings_messages_1024");
    // Switching builds the tab at once, which is why its content can be fetched on the next line
    // without waiting.
    dialog->tabs()->setCurrentIndex(2);
    auto* team = qobject_cast<AgendaProfessionalsSettingsTab*>(dialog->tabContent(2));
    ASSERT_TRUE(team);
    ASSERT_TRUE(waitUntil([team] { return team->state().hasValue(); }));
    settleLayouts();
    grabToPng(dialog, "agenda_settings_professionals_1024");
    EXPECT_LE(dialog->frameGeometry().height(), 700);
    // The limit is 658 of the 700 pixels. height() leaves out any window frame, whereas the
    // frameGeometry() check above includes it.
    EXPECT_LE(dialog->height(), int(700 * 0.94)) << "a tall tab leaves the window's edges showing";
    dialog->reject();
    ASSERT_TRUE(waitUntil([this] { return answer->has_value(); }));
}

// The substitutions page is reached from the professionals tab: the dialog closes and the page opens.
TEST_F(AgendaSettingsDialogTest, TheProfessionalsTabLeadsToTheTemporarySubstitutions)
{
    AgendaSettingsDialogView* dialog = open({}, 2);
    auto* team = qobject_cast<AgendaProfessionalsSettingsTab*>(dialog->tabContent(2));
    ASSERT_TRUE(team);
    ASSERT_TRUE(waitUntil([team] { return team->state().hasValue(); }));
    ASSERT_TRUE(click(team, QString::fromUtf8("Substituições temporárias")));
    // Leaving for the other page also closes the dialog, so the coroutine in open() completes and
    // the location is read only after that.
    ASSERT_TRUE(waitUntil([this] { return answer->has_value(); }));
    EXPECT_FALSE(answer->value().has_value()) << "nothing saved on the way";
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), "/agenda/substituicoes");
}

TEST_F(AgendaSettingsDialogTest, HoursThatCouldNotBeReadAreReadAgainBeforeAnythingIsSaved)
{
    const AgendaScheduleSettings stored { 480, 1080, 30 };
    bool failing = true;
    // `failing` is captured by reference and read at each request, so changing it later in the
    // test changes the next answer without replacing the handler again.
    service().replace("GET", "/v1/settings/organization", [&failing, stored](const RecordedRequest&) {
        return failing ? FakeAnswer::json(QJsonObject { { "message", "Indisponível" } }, 503)
                       : organizationWithHours(stored);
    });
    AgendaScreen* screen = nullptr;
    // The agenda's own read gets the 503 too, and its settings button must still open the dialog.
    AgendaSettingsDialogView* dialog = openFromAgenda(screen);
    ASSERT_TRUE(dialog);
    AgendaGeneralTab* tab = dialog->generalTab();
    ASSERT_TRUE(tab);
    auto* error = findNamed<ErrorState>(tab, QStringLiteral("agendaGeneralLoadError"));
    ASSERT_TRUE(error) << "the defaults were offered as if stored";
    ASSERT_TRUE(waitUntil([error] { return error->isVisible(); }));
    EXPECT_TRUE(error->message().startsWith(u"Não foi possível carregar o horário de funcionamento"))
        << error->message().toStdString();
    auto* save = findNamed<QPushButton>(tab, QStringLiteral("agendaGeneralSave"));
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled());
    // click() does nothing on a disabled button, so no PUT may be recorded. Otherwise hours nobody
    // had read could be written over the stored ones.
    save->click();
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/settings/organization").empty());

    // The service recovers before the retry is clicked, so that the new read finds the stored
    // hours.
    failing = false;
    error->retryButton()->click();
    // Both conditions matter: the button already exists while the error shows, but is disabled
    // then.
    ASSERT_TRUE(waitUntil([save] { return save->isVisible() && save->isEnabled(); }));
    EXPECT_EQ(tab->startField()->text(), u"08:00");
    EXPECT_EQ(tab->endField()->text(), u"18:00");
    ASSERT_TRUE(chooseOption(tab->intervalField(), QStringLiteral("45 min")));
    click(tab, QStringLiteral("Salvar configurações"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Configurações da agenda salvas")); }));
    // Start and end go out as they were read, 480 and 1080, with only the interval changed from 30
    // to 45.
    EXPECT_EQ(agendaScheduleFromJson(lastSentAgenda()), (AgendaScheduleSettings { 480, 1080, 45 }));
    EXPECT_EQ(screen->state().schedule(), (AgendaScheduleSettings { 480, 1080, 45 }));
}

TEST_F(AgendaSettingsDialogTest, AFailedSaveKeepsTheDialogOpenWithWhatWasTypedUntilATrySucceeds)
{
    // This GET answers 08:00 to 18:00 for the whole test, even after a successful save; the last
    // expectation builds on that.
    service().replace("GET", "/v1/settings/organization", organizationWithHours({ 480, 1080, 30 }));
    bool failing = true;
    service().replace("PUT", "/v1/settings/organization", [&failing](const RecordedRequest&) {
        return failing ? FakeAnswer::json(QJsonObject { { "message", "Indisponível" } }, 500)
                       : FakeAnswer::json(QJsonObject { { "organization", QJsonObject {} } });
    });
    AgendaScreen* screen = nullptr;
    // A guarded pointer, because the dialog may be deleted once it closes; it then turns null
    // instead of dangling.
    QPointer<AgendaSettingsDialogView> dialog = openFromAgenda(screen);
    ASSERT_TRUE(dialog);
    AgendaGeneralTab* tab = dialog->generalTab();
    EXPECT_EQ(tab->startField()->text(), u"08:00") << "the hours the agenda read";
    setHours(tab, QStringLiteral("06:00"), QStringLiteral("21:00"));
    click(tab, QStringLiteral("Salvar configurações"));
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/settings/organization").size() == 1; }));
    const QString failure = QStringLiteral("Erro ao salvar configurações: Indisponível");
    ASSERT_TRUE(waitUntil([this, &failure] { return notices().contains(failure); }));
    EXPECT_EQ(noticeTypeOf(window(), failure), AppNoticeType::error);
    ASSERT_TRUE(dialog && dialog->isVisible()) << "the dialog closed before its save was answered";
    auto* save = findNamed<QPushButton>(tab, QStringLiteral("agendaGeneralSave"));
    // The second try needs an enabled button, as a click on a disabled one would be lost.
    ASSERT_TRUE(waitUntil([save] { return save->isEnabled(); }));
    EXPECT_EQ(tab->startField()->text(), u"06:00");
    EXPECT_EQ(tab->endField()->text(), u"21:00");
    // The agenda keeps the old hours after a failed save, although the fields still show the new
    // ones.
    EXPECT_EQ(screen->state().schedule(), (AgendaScheduleSettings { 480, 1080, 30 }));

    failing = false;
    click(tab, QStringLiteral("Salvar configurações"));
    // Closed can mean already deleted or merely hidden, and either ends the wait.
    ASSERT_TRUE(waitUntil([&dialog] { return !dialog || !dialog->isVisible(); }));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Configurações da agenda salvas")); }));
    // One failed and one successful request: a retry sends the hours once more and no extra PUT
    // goes out.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/settings/organization").size(), 2u);
    EXPECT_EQ(agendaScheduleFromJson(lastSentAgenda()), (AgendaScheduleSettings { 360, 1260, 30 }));
    // These hours can only be the ones just saved: the PUT's answer carries an empty organization,
    // and a new GET would bring back 480 to 1080.
    EXPECT_EQ(screen->state().schedule(), (AgendaScheduleSettings { 360, 1260, 30 }));
}
