// The arrival kiosk driven as a patient would: keys, the search against the demo clinic's patients, the
// confirmation, the screens that empty themselves on the manual clock, and the staff's way out.

#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/foundation/motion_preference.h"
#include "features/agenda/kiosk/checkin_kiosk_exit_dialog.h"
#include "features/agenda/kiosk/checkin_kiosk_rules.h"
#include "features/agenda/kiosk/checkin_kiosk_screen.h"

#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Maria Aparecida da Silva of the demo clinic (id 1).
const QString kioskMariaCpf = QStringLiteral("80369258185");

// The kiosk's waits run on a manual clock and pass only when a test calls advance(), while answers
// from the service arrive through the event loop and are awaited with answered(). A test first
// sets what the service answers, then opens the screen, then types.
class CheckinKioskTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because the scope, the session and the window are used right
        // after it. The clock is replaced before any screen is built, so no wait of a test starts
        // on the real one.
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        // Still screens: a step caught in its fade would hide what it shows (the fade has its own test).
        scope().read(motionPreferenceProvider).reduced = true;
        // Called for its effect alone, the result being dropped: the tests run with somebody
        // signed in, which the staff's exit test checks through session().user().
        session();
        resizeWindow(900, 960);
    }

    // Eight seconds is how long the closing screen stays before the keypad returns; the arrival
    // test counts on it with its steps of 7 s and 1 s.
    CheckinKioskScreen* open() { return show(new CheckinKioskScreen(8s)); }

    // The clinic's calendar day, not the machine's. Appointments, the service's filter and the
    // expected queries take it from here, so they agree even when the two days differ.
    QDate today() { return readProvider(clinicClockProvider).today(); }

    // Builds one appointment from a time on the clinic's clock. The patient name is the same
    // whatever patientId is, and its leading blanks make the greeting prove that it trims.
    QJsonObject appointmentAt(int id, int patientId, const char* status, QTime time)
    {
        // Qt::UTC here only marks the value as free of the machine's time zone and its daylight
        // saving; the clinic's offset is applied by toUtc. With an offset of -180 minutes, 14:30
        // is served as 17:30Z.
        const QDateTime wall(today(), time, Qt::UTC);
        return QJsonObject { { "id", id }, { "patient_id", patientId },
            { "patient_name", "  Maria Aparecida da Silva" }, { "status", status },
            { "starts_at", readProvider(clinicClockProvider).toUtc(wall).toString(Qt::ISODate) } };
    }

    // The day's appointments the kiosk finds, whatever the demo week holds at this hour.
    void serveToday(const QJsonArray& appointments)
    {
        // The day is worked out once and copied into the handler with the appointments, because
        // the handler runs later, when the caller's arguments are gone.
        const QString day = today().toString(Qt::ISODate);
        service().replace("GET", "/v1/appointments", [appointments, day](const RecordedRequest& r) {
            // Any other date or view gets an empty list, so a kiosk asking for the wrong day ends
            // in "not found" instead of passing by luck.
            const bool asked = r.queryValue("date") == day && r.queryValue("view") == u"day";
            return FakeAnswer::json(QJsonObject { { "appointments", asked ? appointments : QJsonArray() } });
        });
    }

    // Gives the first visible button of that name, or null when none is on screen. Callers that
    // use the result directly rely on the current step showing that button.
    static QPushButton* control(QWidget* screen, const QString& name)
    {
        for (auto* button : screen->findChildren<QPushButton*>(name)) {
            if (button->isVisible())
                return button;
        }
        return nullptr;
    }

    // An absent label, a hidden one and one without text all give an empty string, so an isEmpty()
    // check on an error accepts each of the three.
    static QString shownText(QWidget* screen, const QString& name)
    {
        for (auto* label : screen->findChildren<QLabel*>(name)) {
            if (label->isVisible())
                return label->text();
        }
        return {};
    }

    // Clicks one on-screen key per character; "<" is the erasing key, so it can be typed the same
    // way.
    static void typeKeys(QWidget* screen, const QString& keys)
    {
        for (const QChar key : keys) {
            QPushButton* button = control(screen, QStringLiteral("kiosk-key-") + key);
            // A fatal assertion leaves only this function, which is why it returns void. The
            // failure is recorded, but the calling test goes on with the digits typed so far.
            ASSERT_NE(button, nullptr) << "no key " << QString(key).toStdString();
            button->click();
        }
    }

    // Waits for the step to leave "searching". It is true at once when nothing is being searched,
    // so it has to follow the click that starts a request; called earlier it would wait for
    // nothing.
    static bool answered(CheckinKioskScreen* screen)
    {
        return waitUntil([screen] { return screen->step() != CheckinKioskScreen::Step::searching; });
    }

    // GoogleTest builds a new fixture for each test, so no time passed in one test carries over to
    // the next. Rounds of a loop inside one test do share it.
    ManualClock clock;
};

} // namespace

TEST(CheckinKioskRules, MasksAndReadsTheAppointment)
{
    // A separator appears only once a digit follows it: three digits stay "123" and the fourth
    // gives "123.4". The dash likewise waits for the tenth digit.
    const struct
    {
        const char* digits;
        const char* shown;
    } masks[] = { { "", "" }, { "123", "123" }, { "1234", "123.4" }, { "1234567", "123.456.7" },
        { "1234567890", "123.456.789-0" }, { "12345678901", "123.456.789-01" } };
    for (const auto& m : masks)
        EXPECT_EQ(checkinKioskMasked(QString::fromLatin1(m.digits)), QString::fromLatin1(m.shown)) << m.digits;

    // Leading blanks are skipped and the name ends at the first blank of any kind, so the space
    // and tab after the first word do not get into the greeting.
    EXPECT_EQ(checkinKioskFirstName(QJsonObject { { "patient_name", "  Maria \t Aparecida" } }), u"Maria");
    EXPECT_EQ(checkinKioskFirstName(QJsonObject {}), QString());
    ClinicClock clock;
    // Minus 180 minutes puts the clinic three hours behind UTC, so 17:30Z reads 14:30. A start
    // that is no date gives an empty text, not an error.
    clock.setOffsetMinutes(-180);
    EXPECT_EQ(checkinKioskTime(clock, QJsonObject { { "starts_at", "2026-12-17T17:30:00Z" } }), u"14:30");
    EXPECT_EQ(checkinKioskTime(clock, QJsonObject { { "starts_at", "amanhã" } }), QString());
}

TEST(CheckinKioskRules, OnlyAnExactDocumentMakesACandidate)
{
    // One row per way to match or miss. The first has the right digits under a mask; the second
    // has them only in its phone; the third has a twelfth digit, so a comparison by prefix would
    // wrongly take it; the fourth carries them bare under "cpf"; the last matches but has no id to
    // return.
    const JsonList found {
        QJsonObject { { "id", 1 }, { "document", "803.692.581-85" } },
        QJsonObject { { "id", "2" }, { "phone", "(80) 36925-8185" }, { "document", "111.444.777-35" } },
        QJsonObject { { "id", 3 }, { "document", "803.692.581-851" } },
        QJsonObject { { "id", 4 }, { "cpf", "80369258185" } },
        QJsonObject { { "document", "803.692.581-85" } },
    };
    // The same list is passed twice, as the two searches of the kiosk may find the same person;
    // the set keeps each id once. Numeric ids come out as text.
    EXPECT_EQ(checkinKioskCandidates({ found, found }, kioskMariaCpf), (QSet<QString> { "1", "4" }));
    // These ten digits are the beginning of the first row's document, so only the length rule
    // keeps that row out.
    EXPECT_TRUE(checkinKioskCandidates({ found }, "8036925818").isEmpty()) << "ten digits are no CPF";
}

TEST_F(CheckinKioskTest, KeypadTypesAtMostACpfAndEmptiesItselfWhenLeft)
{
    CheckinKioskScreen* screen = open();
    EXPECT_EQ(shownText(screen, "kiosk-cpf"), u"___.___.___-__");
    EXPECT_FALSE(screen->resetPending()) << "an untouched keypad waits for nobody";
    // Erasing with nothing typed must change nothing.
    control(screen, "kiosk-key-<")->click();
    EXPECT_TRUE(screen->digits().isEmpty());

    typeKeys(screen, "1234");
    EXPECT_EQ(shownText(screen, "kiosk-cpf"), u"123.4");
    EXPECT_FALSE(control(screen, "kiosk-continue")->isEnabled());
    // Eight more keys after the first four make twelve; the last one is dropped, so the eleven
    // already there stay and do not shift.
    typeKeys(screen, "56789012");
    EXPECT_EQ(shownText(screen, "kiosk-cpf"), u"123.456.789-01") << "the twelfth digit is ignored";
    EXPECT_TRUE(control(screen, "kiosk-continue")->isEnabled());
    control(screen, "kiosk-key-<")->click();
    EXPECT_EQ(screen->digits(), u"1234567890");

    // The wait is 45 s from the last key. After 44 s a key is pressed, and 44 s later the digits
    // are still there although 88 s have passed in all; one more second completes the 45.
    clock.advance(44s);
    EXPECT_EQ(screen->digits(), u"1234567890");
    typeKeys(screen, "1");
    clock.advance(44s);
    EXPECT_EQ(screen->digits(), u"12345678901") << "each key restarts the wait";
    clock.advance(1s);
    EXPECT_TRUE(screen->digits().isEmpty());
    EXPECT_EQ(shownText(screen, "kiosk-cpf"), u"___.___.___-__");
    // Eleven digits alone never start a search, only the continue button does.
    EXPECT_TRUE(service().requestsTo("GET", "/v1/patients").empty());

    // The letter is skipped without stopping the rest: "98a7" leaves 987, and Backspace takes the
    // 7.
    type(screen, "98a7");
    QTest::keyClick(screen, Qt::Key_Backspace);
    EXPECT_EQ(screen->digits(), u"98") << "a keyboard types digits and erases too";
}

TEST_F(CheckinKioskTest, PatientConfirmsTheArrivalAndTheKioskStartsOver)
{
    // The day is served before the screen opens; "confirmed" is one of the states from which an
    // arrival can still be registered.
    serveToday({ appointmentAt(41, 1, "confirmed", QTime(14, 30)) });
    CheckinKioskScreen* screen = open();
    typeKeys(screen, kioskMariaCpf);
    control(screen, "kiosk-continue")->click();
    ASSERT_TRUE(answered(screen));

    ASSERT_EQ(screen->step(), CheckinKioskScreen::Step::confirm);
    EXPECT_EQ(shownText(screen, "kiosk-title"), u"Olá, Maria!");
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Sua consulta é hoje às 14:30.")));
    EXPECT_FALSE(shows(screen, "Aparecida")) << "the kiosk greets by first name only";
    QStringList searched;
    // The patients are asked for twice, with bare digits and with the mask, so a document is found
    // however it was stored.
    for (const RecordedRequest& r : service().requestsTo("GET", "/v1/patients"))
        searched << r.queryValue("q");
    // Both spellings are asked at once, so they may arrive in either order.
    searched.sort();
    QStringList spellings { kioskMariaCpf, "803.692.581-85" };
    spellings.sort();
    EXPECT_EQ(searched, spellings);
    // The day's appointments are read once, not once per spelling.
    const auto days = service().requestsTo("GET", "/v1/appointments");
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].queryValue("date"), today().toString(Qt::ISODate));
    settleLayouts();
    grabToPng(&window(), "checkin_kiosk_confirm");

    control(screen, "kiosk-confirm")->click();
    ASSERT_TRUE(answered(screen));
    // The arrival is a change of status alone: the body holds nothing else, so no other field of
    // the appointment can be overwritten from the kiosk.
    const auto puts = service().requestsTo("PUT", "/v1/appointments/41");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].json().toObject(), (QJsonObject { { "status", "waiting" } }));
    EXPECT_EQ(screen->step(), CheckinKioskScreen::Step::done);
    EXPECT_EQ(shownText(screen, "kiosk-title"), u"Pronto, Maria!");
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Fique à vontade. Você será chamado em instantes.")));
    settleLayouts();
    grabToPng(&window(), "checkin_kiosk_done");

    // Seven seconds leave the thanks on screen and the eighth, the time given in open(), returns
    // to an empty keypad, so the next patient sees nothing of the last one. Screenshots take real
    // time but none on this clock.
    clock.advance(7s);
    EXPECT_EQ(screen->step(), CheckinKioskScreen::Step::done);
    clock.advance(1s);
    EXPECT_EQ(screen->step(), CheckinKioskScreen::Step::typing);
    EXPECT_TRUE(screen->digits().isEmpty());
}

TEST_F(CheckinKioskTest, SearchOutcomes)
{
    // A patient whose phone holds the typed digits but whose CPF differs.
    const QJsonObject caller = devService().store().create("patients",
        QJsonObject {
            { "full_name", "Pedro Telefone" }, { "phone", "(11) 98765-4321" }, { "document", "111.444.777-35" } });
    // The first case gives appointment 50 to this patient, so a kiosk that accepted the phone
    // match would find something to confirm and the case would fail.
    const int callerId = caller.value("id").toInt();
    // Each row is one search: the CPF typed, the day served, and the step, title and line
    // expected. In the row with two appointments the 9:00 one is already waiting and the 16:00 one
    // is not; the open one wins, so a second visit on the same day can still be registered.
    // Finished, cancelled and missed ones count as nothing found.
    const struct
    {
        const char* name;
        QString cpf;
        QJsonArray day;
        CheckinKioskScreen::Step step;
        const char* title;
        const char* line;
    } cases[] = {
        { "phone number match only", "11987654321", { appointmentAt(50, callerId, "scheduled", QTime(9, 0)) },
            CheckinKioskScreen::Step::notFound, "Não encontramos consulta hoje",
            "Confira o CPF ou fale com a recepção." },
        { "already waiting", kioskMariaCpf, { appointmentAt(51, 1, "waiting", QTime(9, 0)) },
            CheckinKioskScreen::Step::done, "Sua chegada já está registrada", "Você será chamado em instantes." },
        { "earlier waiting, later scheduled", kioskMariaCpf,
            { appointmentAt(52, 1, "scheduled", QTime(16, 0)), appointmentAt(53, 1, "waiting", QTime(9, 0)) },
            CheckinKioskScreen::Step::confirm, "Olá, Maria!", "hoje às 16:00." },
        { "only finished ones", kioskMariaCpf,
            { appointmentAt(54, 1, "completed", QTime(8, 0)), appointmentAt(55, 1, "cancelled", QTime(10, 0)),
                appointmentAt(56, 1, "no_show", QTime(11, 0)) },
            CheckinKioskScreen::Step::notFound, "Não encontramos consulta hoje", "" },
        { "another patient's appointment", kioskMariaCpf, { appointmentAt(57, 2, "scheduled", QTime(9, 0)) },
            CheckinKioskScreen::Step::notFound, "Não encontramos consulta hoje", "" },
    };
    // Each round serves its own day before it opens a new screen, so no digits or step carry over
    // from the round before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serveToday(c.day);
        CheckinKioskScreen* screen = open();
        typeKeys(screen, c.cpf);
        control(screen, "kiosk-continue")->click();
        ASSERT_TRUE(answered(screen));
        EXPECT_EQ(screen->step(), c.step);
        EXPECT_EQ(shownText(screen, "kiosk-title"), QString::fromUtf8(c.title));
        EXPECT_TRUE(shows(screen, QString::fromUtf8(c.line)));
        // The way back to the keypad is tried only where nothing was found, and it must also drop
        // the digits.
        if (c.step == CheckinKioskScreen::Step::notFound) {
            control(screen, "kiosk-again")->click();
            EXPECT_EQ(screen->step(), CheckinKioskScreen::Step::typing);
            EXPECT_TRUE(screen->digits().isEmpty());
        }
        // Appointment 50 belongs to the patient found only by phone; it must never be sent as
        // arrived, in this round or a later one.
        EXPECT_TRUE(service().requestsTo("PUT", "/v1/appointments/50").empty());
    }
}

TEST_F(CheckinKioskTest, FailuresKeepWhatWasTypedAndSayWhatToDo)
{
    serveToday({ appointmentAt(61, 1, "scheduled", QTime(15, 0)) });
    // Only the patient search fails; the appointments would still answer, so the outcome comes
    // from the search alone.
    service().replace("GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "message", "fora" } }, 503));
    CheckinKioskScreen* screen = open();
    typeKeys(screen, kioskMariaCpf);
    control(screen, "kiosk-continue")->click();
    ASSERT_TRUE(answered(screen));
    // The kiosk goes back to the keypad with the digits kept, so a second try needs one press and
    // no typing.
    EXPECT_EQ(screen->step(), CheckinKioskScreen::Step::typing);
    EXPECT_EQ(screen->digits(), kioskMariaCpf);
    EXPECT_EQ(shownText(screen, "kiosk-error"),
        QString::fromUtf8("Sem conexão agora. Tente de novo ou fale com a recepção."));
    EXPECT_TRUE(control(screen, "kiosk-continue")->isEnabled());

    // Id 1 is the patient of appointment 61 served above, so the repeated search leads to the
    // confirmation.
    service().replace("GET", "/v1/patients",
        FakeAnswer::json(QJsonObject {
            { "patients", QJsonArray { QJsonObject { { "id", 1 }, { "document", "803.692.581-85" } } } } }));
    control(screen, "kiosk-continue")->click();
    ASSERT_TRUE(answered(screen));
    EXPECT_EQ(screen->step(), CheckinKioskScreen::Step::confirm);
    EXPECT_TRUE(shownText(screen, "kiosk-error").isEmpty());

    // The pattern covers any appointment id. A refused arrival stays on the confirmation, where
    // the same button tries again.
    service().replace("PUT", "/v1/appointments/{id}", FakeAnswer::json(QJsonObject {}, 500));
    control(screen, "kiosk-confirm")->click();
    ASSERT_TRUE(answered(screen));
    EXPECT_EQ(screen->step(), CheckinKioskScreen::Step::confirm);
    EXPECT_EQ(shownText(screen, "kiosk-error"),
        QString::fromUtf8("Não deu para registrar agora. Tente de novo ou fale com a recepção."));

    // Saying "not me" clears the digits and the error together, and with an empty keypad there is
    // nothing left to time.
    control(screen, "kiosk-not-me")->click();
    EXPECT_EQ(screen->step(), CheckinKioskScreen::Step::typing);
    EXPECT_TRUE(screen->digits().isEmpty());
    EXPECT_TRUE(shownText(screen, "kiosk-error").isEmpty());
    EXPECT_FALSE(screen->resetPending());

    // A failed search left alone does not keep the CPF on screen.
    service().replace("GET", "/v1/patients", FakeAnswer::json(QJsonObject {}, 503));
    typeKeys(screen, kioskMariaCpf);
    control(screen, "kiosk-continue")->click();
    ASSERT_TRUE(answered(screen));
    ASSERT_EQ(screen->digits(), kioskMariaCpf);
    // The clock has not moved in this test until now, so the whole wait is passed in one step,
    // whichever moment it started from.
    clock.advance(CheckinKioskScreen::idleReset);
    EXPECT_TRUE(screen->digits().isEmpty());
    EXPECT_TRUE(shownText(screen, "kiosk-error").isEmpty());
}

// A new step fades in over the fading picture of the one before, in a fifth of a second; a key that only
// changes the digits fades nothing, and with motion reduced nothing fades at all.
TEST_F(CheckinKioskTest, AChangeOfStepCrossFades)
{
    for (const bool reduced : { false, true }) {
        SCOPED_TRACE(reduced ? "motion reduced" : "motion on");
        // The set-up turns motion off, so each round sets its own value before the screen is
        // built.
        scope().read(motionPreferenceProvider).reduced = reduced;
        serveToday({ appointmentAt(41, 1, "confirmed", QTime(14, 30)) });
        CheckinKioskScreen* screen = open();
        settleLayouts();
        // Counts only fades that are running, as a finished animation may still be a child of the
        // screen.
        const auto fades = [screen] {
            QList<QPropertyAnimation*> found;
            for (auto* fade : screen->findChildren<QPropertyAnimation*>(QStringLiteral("kiosk-fade-in"))) {
                if (fade->state() == QAbstractAnimation::Running)
                    found.append(fade);
            }
            return found;
        };
        typeKeys(screen, kioskMariaCpf);
        EXPECT_TRUE(fades().isEmpty()) << "typing stays on the keypad";
        control(screen, "kiosk-continue")->click();
        // Read straight after the click, with no wait between, so the fade of 200 ms cannot have
        // ended yet.
        const QList<QPropertyAnimation*> started = fades();
        auto* before = screen->findChild<QLabel*>(QStringLiteral("kiosk-fade-out"));
        if (reduced) {
            EXPECT_TRUE(started.isEmpty());
            EXPECT_FALSE(before);
        } else {
            ASSERT_EQ(started.size(), 1);
            EXPECT_EQ(started.first()->duration(), 200);
            EXPECT_EQ(started.first()->endValue().toDouble(), 1.0);
            ASSERT_TRUE(before);
            EXPECT_TRUE(before->isVisible()) << "the keypad's picture fades out above the new step";
            grabToPng(&window(), "checkin_kiosk_fading");
        }
        ASSERT_TRUE(answered(screen));
        EXPECT_TRUE(shows(screen, QString::fromUtf8("Olá, Maria!")));
        screen->hide();
    }
}

TEST_F(CheckinKioskTest, StaffLeaveOnlyWithTheirPassword)
{
    CheckinKioskScreen* screen = open();
    // The spy is attached before the first try, so a leave that skips the password is caught at
    // any point of the test.
    QSignalSpy leaving(screen, &CheckinKioskScreen::navigationRequested);
    settleLayouts();
    grabToPng(&window(), "checkin_kiosk_keypad");
    for (const QString& text : shownTexts(screen))
        EXPECT_FALSE(text.contains("Sair")) << "no visible way out for patients";

    // The keys that lead back elsewhere ask for the password too.
    for (const auto& [key, modifiers] :
        { std::pair(Qt::Key_Escape, Qt::NoModifier), std::pair(Qt::Key_Left, Qt::AltModifier) }) {
        QTest::keyClick(screen, key, modifiers);
        CheckinKioskExitDialog* asked = nullptr;
        // The predicate also hands the dialog out through asked. Waiting for it to go afterwards
        // keeps the next key from being credited with this dialog.
        ASSERT_TRUE(waitUntil([&asked] { return (asked = visibleDialog<CheckinKioskExitDialog>()) != nullptr; }));
        asked->reject();
        ASSERT_TRUE(waitUntil([] { return visibleDialog<CheckinKioskExitDialog>() == nullptr; }));
        EXPECT_TRUE(leaving.isEmpty());
    }

    QPushButton* corner = screen->findChild<QPushButton*>("kiosk-staff-exit");
    ASSERT_NE(corner, nullptr);
    // Taps one short of the count, which must open nothing; the single click after the check
    // completes it.
    for (int tap = 1; tap < CheckinKioskScreen::exitTaps; ++tap)
        corner->click();
    EXPECT_EQ(visibleDialog<CheckinKioskExitDialog>(), nullptr);
    corner->click();
    auto* dialog = visibleDialog<CheckinKioskExitDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(shows(dialog, "demo@oravela.dev"));
    settleLayouts();
    grabToPng(dialog, "checkin_kiosk_exit_dialog");

    type(dialog->findChild<QLineEdit*>("kiosk-staff-password"), "chute123");
    click(dialog, "Sair do totem");
    // No notice has been shown before in this test, so the first to arrive is the refusal.
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), u"Não foi possível sair do totem: Senha incorreta.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(leaving.isEmpty());
    EXPECT_TRUE(session().user().has_value()) << "a wrong password never touches the session in use";

    // The field may still hold the refused password, so it is typed over instead of added to.
    retype(dialog->findChild<QLineEdit*>("kiosk-staff-password"), "demo1234");
    click(dialog, "Sair do totem");
    ASSERT_TRUE(waitUntil([&] { return !leaving.isEmpty(); }));
    EXPECT_EQ(leaving.first().first().toString(), u"/agenda");
    // The password is checked through the ordinary login request. The refused try is recorded
    // there too, so the last entry is the one that let the staff out.
    const auto logins = service().requestsTo("POST", "/v1/auth/login");
    ASSERT_FALSE(logins.empty());
    EXPECT_EQ(logins.back().json().toObject().value("email").toString(), u"demo@oravela.dev");
}
