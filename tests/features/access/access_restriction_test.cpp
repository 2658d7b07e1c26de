// When and from where a member may work: the stored schedule read in every shape the service sends, the
// days edited and copied with each change stored at once, the computer lock with this computer authorised
// and revoked, and owners left out.

#include "core/api/access_profile/access_profile_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/weekday_copy_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/interval_chip.h"
#include "core/widgets/fields/weekday_hours_editor.h"
#include "features/access/models/access_schedule.h"
#include "features/access/widgets/device_name_dialog.h"
#include "features/access/widgets/member_access_restriction_card.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// A QJsonDocument has an array or an object at its root, so a bare value is wrapped first: "5" is
// parsed as [5] and its first element returned. Text that does not parse gives an undefined value.
QJsonValue jsonOf(const char* text) { return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0); }

// The distinction that matters is between no schedule, which means no limit, and an empty one,
// which means no access on any day.
TEST(AccessSchedule, ReadFromEveryShapeTheServiceSends)
{
    const AccessDay nine { "09:00", "12:00", {} };
    struct Case
    {
        const char* raw;
        std::optional<AccessSchedule> read;
    };
    // An array is read by position: in the second case index 1 becomes key "1", while the nulls
    // and the 3 are dropped. In an object, false closes a day, null breaks become an empty list,
    // unknown fields such as "label" or a break's "title" are ignored, and broken entries among
    // the breaks are skipped. A number or a string gives an empty schedule, not std::nullopt, so a
    // value that cannot be read does not lift the limit.
    const Case cases[] = {
        { "null", std::nullopt },
        { "[null, {\"start\": \"09:00\", \"end\": \"12:00\"}, 3, null]", AccessSchedule { { "1", nine } } },
        { "{\"6\": {\"start\": \"09:00\", \"end\": \"12:00\", \"label\": \"x\", \"breaks\": null}, \"2\": false}",
            AccessSchedule { { "6", nine } } },
        { "{\"1\": {\"start\": \"08:00\", \"end\": \"18:00\", \"breaks\": [{\"start\": \"12:00\", \"end\": "
          "\"13:00\", \"title\": \"Almoço\"}, \"x\", null]}}",
            AccessSchedule { { "1", AccessDay { "08:00", "18:00", { { "12:00", "13:00" } } } } } },
        { "{}", AccessSchedule {} },
        { "5", AccessSchedule {} },
        { "\"seg-sex\"", AccessSchedule {} },
    };
    // The raw text is printed on failure, as it is the one thing that tells the cases apart.
    for (const Case& c : cases)
        EXPECT_EQ(parseAccessSchedule(jsonOf(c.raw)), c.read) << c.raw;
    EXPECT_EQ(parseAccessSchedule(QJsonValue(QJsonValue::Undefined)), std::nullopt) << "absent: no limit";

    const AccessSchedule standard = defaultAccessSchedule();
    EXPECT_EQ(standard.keys(), (QStringList { "1", "2", "3", "4", "5" }));
    EXPECT_EQ(parseAccessSchedule(accessScheduleJson(standard)), standard) << "written as it is read";
    // Index 3 is the case with a Monday break, so the order of the table matters here. It must
    // also be a case that yields a schedule, because the optional is dereferenced without a check.
    const QList<WeekdayHoursDay> days = accessScheduleDays(*parseAccessSchedule(jsonOf(cases[3].raw)));
    // The editor gets all seven days whatever is stored, from Monday to Sunday, whose key "0"
    // comes last.
    ASSERT_EQ(days.size(), 7);
    EXPECT_EQ(days.first().label, u"Segunda-feira");
    EXPECT_EQ(days.last().key, u"0");
    // The source tells the intervals of a day apart: the working period carries a fixed tag, a
    // break its index in the day's list, here 0.
    EXPECT_EQ(days.first().work.first().source.toString(), accessWorkTag);
    EXPECT_EQ(days.first().breaks.first().source.toInt(), 0);
    // Position 1 is Tuesday, which this schedule leaves out, so it is listed but closed.
    EXPECT_FALSE(days[1].active);
}

// Fixture for the card of one member's limits. Members are told apart by id, and each test relies
// on the state the service holds for that id.
class AccessRestrictionTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1024, 700);
        session();
        // Three hours behind UTC, set before a card formats its dates. A computer authorised at
        // 01:00 UTC on 1 December would thus be dated 30 November.
        scope().read(clinicClockProvider).setOffsetMinutes(-180);
    }

    // Returns a card that has finished loading, or records a failure and returns it as it stands.
    // roleExempt passes an exemption known from the member's role, apart from what the service
    // says.
    MemberAccessRestrictionCard* open(qint64 memberId, bool roleExempt = false)
    {
        // The profile page scrolls the card, as here.
        auto* page = show(new QScrollArea);
        page->setWidgetResizable(true);
        auto* card = new MemberAccessRestrictionCard(memberId, roleExempt);
        // The scroll area takes ownership of the card, so tests do not delete it.
        page->setWidget(card);
        EXPECT_TRUE(waitUntil([card] { return !card->isLoading() && !card->isSaving(); }));
        return card;
    }

    // Counting these is how the tests tell one stored change from the next, since each save sends
    // one PUT.
    std::vector<RecordedRequest> puts(qint64 memberId)
    {
        return service().requestsTo("PUT", QStringLiteral("/v1/access/members/%1/restriction").arg(memberId));
    }

    // Needs at least one PUT. A null schedule would read as an empty object here, so the test for
    // "no limit" looks at the raw value instead.
    QJsonObject lastSchedule(qint64 memberId) { return puts(memberId).back().json()[u"schedule"].toObject(); }

    // Also true before a save has begun. Where a dialog comes before the save, the tests therefore
    // wait for the PUT first and call this afterwards.
    static bool settled(MemberAccessRestrictionCard* card)
    {
        return waitUntil([card] { return !card->isSaving(); });
    }
};

// The steps build on one another: the PUTs are counted from one to four, and Monday's new break is
// what gets copied, so a step added in between shifts the later numbers.
TEST_F(AccessRestrictionTest, DaysAreEditedAndMondayCopiedEachChangeStoredAtOnce)
{
    MemberAccessRestrictionCard* card = open(3);
    WeekdayHoursEditor* editor = card->hoursEditor();
    ASSERT_TRUE(editor->isVisible()) << "a schedule sent as an array with closed days as nulls";
    EXPECT_TRUE(card->scheduleSwitch()->toggle()->isChecked());
    EXPECT_EQ(editor->controlsOf("3").hint, u"Sem acesso neste dia");
    // The period comes first and the break second; the removals below address the chips by these
    // positions.
    EXPECT_EQ(editor->controlsOf("1").chips.size(), 2) << "Monday's period and its break";
    EXPECT_FALSE(card->devicesSwitch()->toggle()->isChecked());
    waitUntilSized(card, std::chrono::seconds(5)); // laid out for the picture
    grabToPng(&window(), QStringLiteral("access_restriction_schedule"));

    editor->controlsOf("1").chips.at(1)->removeButton()->click();
    ASSERT_TRUE(settled(card));
    ASSERT_EQ(puts(3).size(), 1u);
    EXPECT_TRUE(lastSchedule(3)[u"1"][u"breaks"].toArray().isEmpty()) << "only the break goes";
    // A change sends the whole schedule, not just the edited day. Wednesday was closed from the
    // start and stays absent.
    EXPECT_EQ(lastSchedule(3).keys(), (QStringList { "1", "2", "4", "5" }));
    // The computer lock travels in the same body, so an edit of the hours must repeat its present
    // state.
    EXPECT_FALSE(puts(3).back().json()[u"devices_only"].toBool());

    // The answer is queued before the click, so the time dialog is answered without being
    // operated.
    answers().answerNext(TimeRangeDialog::dialogKey, QVariantList { "12:00", "13:30" });
    editor->controlsOf("1").addBreak->click();
    ASSERT_TRUE(waitUntil([this] { return puts(3).size() == 2; }));
    ASSERT_TRUE(settled(card));
    // Saturday and Sunday were closed before; copying has to open them, not only overwrite days
    // that are open.
    answers().answerNext(WeekdayCopyDialog::dialogKey, QStringList { "6", "0" });
    editor->controlsOf("1").duplicate->click();
    ASSERT_TRUE(waitUntil([this] { return puts(3).size() == 3; }));
    ASSERT_TRUE(settled(card));
    const QJsonObject copied = lastSchedule(3);
    for (const char* day : { "6", "0" }) {
        EXPECT_EQ(copied[QLatin1String(day)], copied[u"1"]) << day;
        // 13:30 is the end of the break added a step earlier, so the copy was taken from the
        // edited Monday and not from the one first loaded.
        EXPECT_EQ(copied[QLatin1String(day)][u"breaks"][0][u"end"].toString(), u"13:30");
    }
    EXPECT_EQ(editor->controlsOf("0").chips.size(), 2) << "the card shows what was stored";

    // The day's own period takes the whole day with it.
    editor->controlsOf("2").chips.at(0)->removeButton()->click();
    // Removing a break kept the day, but removing the period drops its key altogether: a day
    // cannot consist of breaks alone.
    ASSERT_TRUE(waitUntil([this] { return puts(3).size() == 4; }));
    ASSERT_TRUE(settled(card));
    EXPECT_FALSE(lastSchedule(3).contains(u"2"));
    EXPECT_EQ(editor->controlsOf("2").hint, u"Sem acesso neste dia");

    // Refused: the notice tells why and the days stay as stored.
    service().replace("PUT", "/v1/access/members/3/restriction",
        FakeAnswer::json(QJsonObject { { "message", "Horário recusado." } }, 422));
    editor->controlsOf("4").toggle->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Horário recusado."); }));
    ASSERT_TRUE(settled(card));
    // The toggle was clicked off and the service refused, so both the schedule and the toggle must
    // be back at the stored state.
    EXPECT_TRUE(card->schedule()->contains(QStringLiteral("4")));
    EXPECT_TRUE(editor->controlsOf("4").toggle->isChecked());
}

// Follows member 5 from no limit to the default week and back, and then on to the computer lock.
TEST_F(AccessRestrictionTest, TheTimeLimitSwitchStoresTheWorkingWeekOrNoLimit)
{
    MemberAccessRestrictionCard* card = open(5);
    EXPECT_FALSE(card->hoursEditor()->isVisible());
    EXPECT_EQ(card->descriptionLabel()->text(), u"Desligado: usa o sistema a qualquer hora e de qualquer lugar.");
    card->scheduleSwitch()->toggle()->click();
    ASSERT_TRUE(waitUntil([this] { return puts(5).size() == 1; }));
    ASSERT_TRUE(settled(card));
    EXPECT_EQ(lastSchedule(5).keys(), (QStringList { "1", "2", "3", "4", "5" }));
    // The comparison is exact: breaks are sent as an empty array even when there are none, and no
    // further keys are.
    EXPECT_EQ(lastSchedule(5)[u"5"].toObject(),
        (QJsonObject { { "start", "08:00" }, { "end", "18:00" }, { "breaks", QJsonArray {} } }));
    EXPECT_TRUE(card->hoursEditor()->isVisible());
    EXPECT_EQ(card->hoursEditor()->controlsOf("6").hint, u"Sem acesso neste dia");
    card->scheduleSwitch()->toggle()->click();
    ASSERT_TRUE(waitUntil([this] { return puts(5).size() == 2; }));
    ASSERT_TRUE(settled(card));
    // Off is stored as null. An empty object would be read as a schedule without a single open day
    // and shut the member out.
    EXPECT_TRUE(puts(5).back().json()[u"schedule"].isNull());
    EXPECT_FALSE(card->hoursEditor()->isVisible());

    // The lock with no computer authorised warns that the member is locked out.
    devService().store().remove(QStringLiteral("access_devices"), QStringLiteral("1"));
    devService().store().remove(QStringLiteral("access_devices"), QStringLiteral("2"));
    // Both computers are gone from the store before the lock goes on. The card warns about it, yet
    // the lock is stored all the same.
    card->devicesSwitch()->toggle()->click();
    ASSERT_TRUE(waitUntil([this] { return puts(5).size() == 3; }));
    ASSERT_TRUE(settled(card));
    EXPECT_TRUE(puts(5).back().json()[u"devices_only"].toBool());
    EXPECT_TRUE(card->noDeviceWarning()->isVisible());
    EXPECT_TRUE(card->deviceRows().isEmpty());
}

TEST_F(AccessRestrictionTest, ThisComputerIsAuthorisedAndAComputerRevoked)
{
    MemberAccessRestrictionCard* card = open(4);
    ASSERT_TRUE(waitUntil([card] { return card->deviceRows().size() == 2; }));
    // A computer without a name gives an empty row here; the question about removing it has to
    // speak of "este computador" instead.
    EXPECT_EQ(card->deviceRows(), (QStringList { "Recepção", "" }));
    EXPECT_TRUE(
        waitUntil([card] { return shows(card, QStringLiteral("Autorizado por Dra. Ana Souza em 03/11/2026")); }));
    EXPECT_TRUE(waitUntil([card] { return shows(card, QStringLiteral("em 30/11/2026")); }))
        << "the clinic's day, not the UTC one";
    EXPECT_FALSE(card->noDeviceWarning()->isVisible());
    ASSERT_TRUE(card->authorizeButton()->isVisible());

    // The empty answer cancels the first attempt, and a second one with a name follows. The single
    // POST counted below belongs to the second.
    answers().answerNext(DeviceNameDialog::dialogKey, std::nullopt);
    card->authorizeButton()->click();
    answers().answerNext(DeviceNameDialog::dialogKey, QStringLiteral("  Consultório 2 "));
    card->authorizeButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Computador autorizado."); }));
    const auto posts = service().requestsTo("POST", "/v1/access/devices");
    ASSERT_EQ(posts.size(), 1u) << "cancelling sends nothing";
    // The spaces around the name are trimmed before it is sent.
    EXPECT_EQ(posts.front().json()[u"name"].toString(), u"Consultório 2");
    // What identifies this computer goes in a header, not in the body. It is kept here to check
    // that the card does not display it.
    const QString key = QString::fromLatin1(posts.front().header("X-Device-Key"));
    ASSERT_FALSE(key.isEmpty());
    ASSERT_TRUE(settled(card));
    EXPECT_EQ(card->deviceRows().last(), u"Consultório 2 · Este computador");
    // Once this computer is in the list, the card stops offering to authorise it.
    EXPECT_FALSE(card->authorizeButton()->isVisible());
    EXPECT_FALSE(shows(card, key));
    EXPECT_FALSE(service().requestsTo("GET", "/v1/access/devices").empty());
    resizeWindow(1366, 768);
    grabToPng(&window(), QStringLiteral("access_restriction_devices"));

    // Position 1 is the computer without a name, which the service knows as id 2. No answer is
    // queued, so the real question opens and can be read.
    card->removeButtons().at(1)->click();
    QDialog* question = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (question = visibleDialog<QDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(question, QStringLiteral("Remover este computador?"))) << "a computer without a name";
    EXPECT_TRUE(shows(question, QStringLiteral("Quem tem a trava de computador deixa de entrar por ele.")));
    button(question, QStringLiteral("Cancelar"))->click();
    // The cancelled question must be gone before the next removal, which is confirmed by a queued
    // answer.
    ASSERT_TRUE(waitUntil([] { return visibleDialog<QDialog>() == nullptr; }));
    answers().answerNext(confirmDialogKey, true);
    card->removeButtons().at(1)->click();
    // Three computers were listed after the authorisation, so two rows mean that the removal has
    // reached the card.
    ASSERT_TRUE(waitUntil([card] { return card->deviceRows().size() == 2 && !card->isSaving(); }));
    const auto deletes = service().requestsTo("DELETE", "/v1/access/devices/2");
    EXPECT_EQ(deletes.size(), 1u) << "only the confirmed removal";
    EXPECT_EQ(card->deviceRows(), (QStringList { "Recepção", "Consultório 2 · Este computador" }));
}

// Checks the dialog itself, as the other tests answer it from the queue and do not pass through
// its validation.
TEST_F(AccessRestrictionTest, TheNameDialogRefusesABlankName)
{
    auto* host = show(new QWidget);
    DeviceNameDialog dialog(host);
    EXPECT_EQ(dialog.nameEdit()->text(), u"Recepção");
    EXPECT_EQ(dialog.nameEdit()->maxLength(), 80);
    dialog.show();
    // The field starts with a suggested name, so it has to be emptied before the placeholder can
    // matter.
    dialog.nameEdit()->clear();
    EXPECT_EQ(dialog.nameEdit()->placeholderText(), u"Ex.: Recepção, Consultório 2")
        << "the hint behind an emptied field";
    EXPECT_TRUE(dialog.nameField()->helperText().isEmpty());
    // Spaces count as blank: the dialog stays open with an error at the field instead of returning
    // an empty name.
    dialog.nameEdit()->setText(QStringLiteral("   "));
    button(&dialog, QStringLiteral("Autorizar"))->click();
    EXPECT_EQ(dialog.nameField()->errorText(), u"Dê um nome para reconhecer o computador na lista.");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_LE(dialog.width(), 420);
    dialog.nameEdit()->setText(QStringLiteral(" Sala 3 "));
    QTest::keyClick(dialog.nameEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "Enter authorises";
    EXPECT_EQ(dialog.resultValue().toString(), u"Sala 3");
}

TEST_F(AccessRestrictionTest, OwnersAreExemptAndAFailedLoadIsShown)
{
    // Two ways to be exempt: for member 1 the service says so, for member 3 the flag does,
    // although that member has a schedule whose editor the first test sees.
    MemberAccessRestrictionCard* owner = open(1);
    EXPECT_EQ(
        owner->messageLabel()->text(), u"Proprietário e administradores não têm limite de horário nem de computador.");
    EXPECT_FALSE(owner->scheduleSwitch()->isVisible()) << "the service says the owner is exempt";
    MemberAccessRestrictionCard* admin = open(3, true);
    EXPECT_FALSE(admin->hoursEditor()->isVisible());
    // An answer cut off halfway cannot be parsed. It must show as a failure, because taking it for
    // an absent schedule would display "no limit".
    service().injectFault("GET", "/v1/access/members/5/restriction", FakeFault { FakeFault::Kind::truncatedJson });
    MemberAccessRestrictionCard* failed = open(5);
    EXPECT_EQ(failed->messageLabel()->text(), u"Não foi possível carregar o horário de acesso.");
    // With nothing read, a switch would show a state nobody knows, and using it would store over
    // the real one.
    EXPECT_FALSE(failed->scheduleSwitch()->isVisible());
}

TEST_F(AccessRestrictionTest, AFailingApproversReadIsAnError)
{
    // Marks the member's record so that the service fails the reads; the task must then throw,
    // since an empty list would pass for a clinic without approvers.
    devService().store().update(QStringLiteral("members"), QStringLiteral("2"), { { "demo_fail_reads", true } });
    EXPECT_ANY_THROW(waitForTask(readProvider(accessProfileApiProvider).getAccessApprovers()));
}

} // namespace

// A change whose answer was lost may be stored: it is told as unconfirmed, and the card reads again and shows
// what the service holds instead of moving back.
TEST_F(AccessRestrictionTest, AChangeWhoseAnswerWasLostShowsWhatIsStored)
{
    // Looks just at notices newer than the marker. Three answers are lost one after another, and
    // an older notice would otherwise satisfy the later waits.
    const auto lostAnswerSince = [this](int since) {
        const QStringList shown = noticesSince(since);
        return std::any_of(shown.begin(), shown.end(), [](const QString& notice) { return tellsOfLostAnswer(notice); });
    };
    MemberAccessRestrictionCard* card = open(5);
    ASSERT_FALSE(card->hoursEditor()->isVisible());
    service().injectFault("PUT", "/v1/access/members/{id}/restriction", { FakeFault::Kind::dropAfterWork });
    int since = newestNotice();
    card->scheduleSwitch()->toggle()->click();
    ASSERT_TRUE(waitUntil([&] { return lostAnswerSince(since); })) << notices().join(u" | ").toStdString();
    ASSERT_TRUE(settled(card));
    EXPECT_TRUE(card->scheduleSwitch()->toggle()->isChecked()) << "the working week the service stored";
    EXPECT_TRUE(card->hoursEditor()->isVisible());

    MemberAccessRestrictionCard* locked = open(4);
    ASSERT_TRUE(waitUntil([locked] { return locked->deviceRows().size() == 2; }));
    service().injectFault("POST", "/v1/access/devices", { FakeFault::Kind::dropAfterWork });
    since = newestNotice();
    answers().answerNext(DeviceNameDialog::dialogKey, QStringLiteral("Consultório 2"));
    locked->authorizeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return lostAnswerSince(since); })) << notices().join(u" | ").toStdString();
    ASSERT_TRUE(settled(locked));
    // The service did the work, but the card cannot claim it; the new row comes from reading the
    // list again.
    EXPECT_FALSE(noticesSince(since).contains(u"Computador autorizado."));
    EXPECT_EQ(locked->deviceRows().last(), u"Consultório 2 · Este computador");
    EXPECT_FALSE(locked->authorizeButton()->isVisible());

    service().injectFault("DELETE", "/v1/access/devices/{id}", { FakeFault::Kind::dropAfterWork });
    since = newestNotice();
    answers().answerNext(confirmDialogKey, true);
    locked->removeButtons().at(1)->click();
    ASSERT_TRUE(waitUntil([&] { return lostAnswerSince(since); })) << notices().join(u" | ").toStdString();
    // The removal also happened before its answer was lost, so the list read again goes from three
    // rows to two.
    EXPECT_TRUE(waitUntil([locked] { return locked->deviceRows().size() == 2 && !locked->isSaving(); }));
    EXPECT_EQ(locked->deviceRows(), (QStringList { "Recepção", "Consultório 2 · Este computador" }));
}

// The computers are read before the lock is shown: until they come, the card neither warns that nobody can
// enter nor offers to authorise a computer that may be authorised already.
TEST_F(AccessRestrictionTest, TheLockShowsOnlyOnceItsComputersAreRead)
{
    service().replace("GET", "/v1/access/devices", [](const RecordedRequest&) { return FakeAnswer::hanging(); });
    // Shown directly and not through open(), which waits for the end of a loading that does not
    // end here.
    auto* card = show(new MemberAccessRestrictionCard(4, false));
    // The read has to be on its way before the hidden parts are checked; any earlier, they could
    // be hidden for some other reason.
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/access/devices").empty(); }));
    EXPECT_TRUE(card->isLoading());
    EXPECT_FALSE(card->noDeviceWarning()->isVisible());
    EXPECT_FALSE(card->authorizeButton()->isVisible());
    EXPECT_FALSE(card->devicesSwitch()->isVisible());
}

// An authorisation whose answer was lost, with the list read again failing too, is sent again under its key.
TEST_F(AccessRestrictionTest, AnAuthorisationSentAgainAfterALostAnswerKeepsItsKey)
{
    MemberAccessRestrictionCard* card = open(4);
    ASSERT_TRUE(waitUntil([card] { return card->deviceRows().size() == 2; }));
    service().injectFault("POST", "/v1/access/devices", { FakeFault::Kind::dropAfterWork });
    // Set after the first two rows are in, so it does not spoil the opening read and meets the one
    // that follows the lost answer.
    service().injectFault("GET", "/v1/access/devices", { FakeFault::Kind::truncatedJson });
    const int since = newestNotice();
    answers().answerNext(DeviceNameDialog::dialogKey, QStringLiteral("Consultório 2"));
    card->authorizeButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = noticesSince(since);
        return std::any_of(shown.begin(), shown.end(), [](const QString& notice) { return tellsOfLostAnswer(notice); });
    })) << notices().join(u" | ").toStdString();
    ASSERT_TRUE(settled(card));
    ASSERT_TRUE(card->authorizeButton()->isVisible()) << "the list could not say it was stored";

    // The same name makes it the same request again, which is the condition for keeping its key.
    answers().answerNext(DeviceNameDialog::dialogKey, QStringLiteral("Consultório 2"));
    card->authorizeButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Computador autorizado."); }));
    const auto posts = service().requestsTo("POST", "/v1/access/devices");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_FALSE(posts.front().header("Idempotency-Key").isEmpty());
    // An equal key lets the service recognise the repeat, and a non-empty first one rules out a
    // match between two missing headers.
    EXPECT_EQ(posts.back().header("Idempotency-Key"), posts.front().header("Idempotency-Key"));
    ASSERT_TRUE(settled(card));
    // Two computers plus one: had the repeat been stored as well, there would be four.
    EXPECT_EQ(card->deviceRows().size(), 3);
}
