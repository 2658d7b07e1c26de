// The public kiosk on a clinic tablet: the demo clinic's nine members with the search, a wrong and a right
// PIN, the confirmation and the way back, a member without a PIN, the face and selfie rules, a removed
// device noticed at the five-minute refresh, a refresh that leaves a half-typed name alone, and a device that
// waits for the service to come back.

#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "features/time_clock/screens/time_clock_kiosk_screen.h"
#include "features/time_clock/widgets/kiosk_member_list.h"
#include "features/time_clock/widgets/kiosk_pin_pad.h"

#include "lost_answers.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "stand_in_camera.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Drives the kiosk the way a member does, by names and keys, and lets time pass only through the
// manual clock, so the delay of seconds after a punch and the refresh of minutes both cost no real
// waiting.
class KioskScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The clock is swapped in after the base fixture is set up and before any test body opens
        // a kiosk, so each screen works with the manual clock from its creation.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1024, 700);
    }

    TimeClockKioskScreen* open(const QString& token = QStringLiteral("demo-kiosk"))
    {
        auto* kiosk = show(new TimeClockKioskScreen(token));
        // Waits only until loading is over, which can end at the member list or at a device error.
        // A test that cares which one has to check the step itself.
        EXPECT_TRUE(waitUntil([kiosk] { return kiosk->step() != TimeClockKioskScreen::Step::loading; }));
        return kiosk;
    }

    // Gives the names on the buttons currently shown. The result is empty both when nobody matches
    // and when no member list is on screen, so a test that must tell these apart also looks at
    // memberList().
    static QStringList listed(TimeClockKioskScreen* kiosk)
    {
        QStringList names;
        if (KioskMemberList* list = kiosk->memberList()) {
            for (QPushButton* member : list->memberButtons())
                names.append(member->accessibleName());
        }
        return names;
    }

    // Needs the full name exactly as shown. False means there is no list, no such name among the
    // filtered members, or a click that did not lead to the PIN step. A member without a PIN
    // reaches that step too.
    static bool choose(TimeClockKioskScreen* kiosk, const QString& name)
    {
        KioskMemberList* list = kiosk->memberList();
        if (!list)
            return false;
        for (QPushButton* member : list->memberButtons()) {
            if (member->accessibleName() == name) {
                member->click();
                // Returning straight after the click also ends the walk over the buttons, which
                // belong to a list the screen has just left.
                return kiosk->step() == TimeClockKioskScreen::Step::pin;
            }
        }
        return false;
    }

    static void typePin(TimeClockKioskScreen* kiosk, const QString& digits)
    {
        for (const QChar digit : digits) {
            // Each digit is pressed on the key named after it, so '1' looks for "kioskPinKey-1".
            // This goes through the buttons, not the keyboard.
            auto* key = findNamed<QPushButton>(kiosk, QStringLiteral("kioskPinKey-") + digit);
            ASSERT_NE(key, nullptr);
            key->click();
        }
    }

    // Null when the current step has no keypad, as for a member without a PIN.
    static QPushButton* confirmKey(TimeClockKioskScreen* kiosk)
    {
        return kiosk->pinPad() ? kiosk->pinPad()->confirmKey() : nullptr;
    }

    // Ana punches; the service records it and its answer never arrives.
    void loseAnasPunch(TimeClockKioskScreen* kiosk)
    {
        ASSERT_TRUE(choose(kiosk, "Ana Souza"));
        typePin(kiosk, "1234");
        service().injectFault("POST", "/v1/public/time-clock/demo-kiosk/punch", { FakeFault::Kind::dropAfterWork });
        confirmKey(kiosk)->click();
        // The click has already moved the screen to the submitting step, so this waits for the
        // real return to the keypad and does not pass at once.
        ASSERT_TRUE(waitUntil([kiosk] { return kiosk->step() == TimeClockKioskScreen::Step::pin; }));
        EXPECT_EQ(kiosk->pinPad()->message(), ErrorTexts::unconfirmedSave);
    }

    // The tests rely on the requests being in the order they were sent: back() is the latest punch
    // and index 0 the first.
    std::vector<RecordedRequest> kioskPunches()
    {
        return service().requestsTo("POST", "/v1/public/time-clock/demo-kiosk/punch");
    }

    // Moves on to the next five-minute read of the configuration and waits until its answer is in.
    void refresh(TimeClockKioskScreen* kiosk)
    {
        const auto reads = [this] { return service().requestsTo("GET", "/v1/public/time-clock/demo-kiosk").size(); };
        const size_t before = reads();
        clock.advance(TimeClockKioskScreen::refreshInterval);
        // Both conditions are needed. The count shows that the new request reached the service,
        // and isRefreshing() that the screen is done with its answer. The flag alone could still
        // be false before the read starts.
        ASSERT_TRUE(waitUntil([&] { return reads() > before && !kiosk->isRefreshing(); }));
    }

    // Shared by the fixture and the screens it opens; a test moves it forward with advance().
    ManualClock clock;
};

} // namespace

TEST_F(KioskScreenTest, AMemberFindsTheirNameAndPunchesWithThePin)
{
    auto* kiosk = open();
    ASSERT_EQ(kiosk->step(), TimeClockKioskScreen::Step::memberList);
    EXPECT_EQ(listed(kiosk).size(), 9) << "the nine members on the time clock, not the one switched off";
    settleLayouts();
    for (const QPushButton* member : kiosk->memberList()->memberButtons()) {
        EXPECT_EQ(member->size(), QSize(220, 60)) << member->accessibleName().toStdString();
    }
    grabToPng(&window(), "time_clock_kiosk_members");
    QLineEdit* search = kiosk->memberList()->searchField();
    ASSERT_NE(search, nullptr) << "more than eight members: a search";
    // Outer spaces and capitals are ignored, so "  ANA " finds Ana Souza.
    type(search, "  ANA ");
    EXPECT_EQ(listed(kiosk), (QStringList { "Ana Souza" }));
    retype(search, "LOPES");
    EXPECT_EQ(listed(kiosk), (QStringList { "Renata Lopes" })) << "anywhere in the name, in any case";
    retype(search, "julia");
    EXPECT_TRUE(listed(kiosk).isEmpty()) << "a search without the accent does not find Júlia";
    EXPECT_EQ(kiosk->memberList()->emptyText(), u"Nenhum nome encontrado.");
    grabToPng(&window(), "time_clock_kiosk_search");
    // This text stays in the field while Ana punches, which gives the last check of the test
    // something to find cleared.
    retype(search, "ana s");

    ASSERT_TRUE(choose(kiosk, "Ana Souza"));
    settleLayouts();
    for (const char* key : { "kioskPinKey-1", "kioskPinKey-0", "kioskPinBackspace", "kioskPinConfirm" }) {
        const QPushButton* shown = findNamed<QPushButton>(kiosk, key);
        EXPECT_EQ(shown->size(), QSize(76, 60)) << key << ": keys of one size";
        // The visible part of a key equals its whole rectangle only if no parent or window edge
        // cuts it off.
        EXPECT_EQ(shown->visibleRegion().boundingRect(), shown->rect()) << key << ": whole on a 700 px screen";
    }
    grabToPng(&window(), "time_clock_kiosk_pin");
    typePin(kiosk, "123");
    EXPECT_FALSE(confirmKey(kiosk)->isEnabled()) << "three digits are not a PIN";
    // The fourth digit makes 1239: long enough to be sent, but not Ana's PIN, so the service is
    // the one to refuse it.
    typePin(kiosk, "9");
    EXPECT_TRUE(confirmKey(kiosk)->isEnabled());
    confirmKey(kiosk)->click();
    // While it is sent, the spinner and "Registrando..." stand in the middle of the step area, not at its top.
    ASSERT_EQ(kiosk->step(), TimeClockKioskScreen::Step::submitting);
    auto* spinner = kiosk->findChild<BusySpinner*>();
    ASSERT_NE(spinner, nullptr);
    // Only the layouts run here: the service's answer, handled in a full turn of the loop, would end the step.
    settleLayouts();
    // A spinner laid out at the top of the step area would start near 0; beyond a quarter of the
    // height it can only have been moved towards the middle.
    EXPECT_GT(spinner->geometry().top(), spinner->parentWidget()->height() / 4);
    grabToPng(&window(), "time_clock_kiosk_submitting");
    ASSERT_TRUE(waitUntil([kiosk] { return kiosk->step() == TimeClockKioskScreen::Step::pin; }));
    EXPECT_EQ(kiosk->message(), u"PIN incorreto. Tente de novo.");
    EXPECT_TRUE(kiosk->pin().isEmpty()) << "a refused PIN is typed again";
    EXPECT_EQ(kiosk->pinPad()->message(), u"PIN incorreto. Tente de novo.");
    typePin(kiosk, "1");
    EXPECT_TRUE(kiosk->pinPad()->message().isEmpty()) << "typing clears the message";
    // With the 1 already typed this makes eight digits, of which the first six are kept.
    typePin(kiosk, "2345678");
    EXPECT_EQ(kiosk->pin(), u"123456") << "a seventh digit is ignored";
    // Two steps back turn 123456 into 1234, Ana's right PIN, so the next confirmation goes
    // through.
    findNamed<QPushButton>(kiosk, "kioskPinBackspace")->click();
    findNamed<QPushButton>(kiosk, "kioskPinBackspace")->click();
    confirmKey(kiosk)->click();
    ASSERT_TRUE(waitUntil([kiosk] { return kiosk->step() == TimeClockKioskScreen::Step::done; }));
    EXPECT_EQ(findNamed<QLabel>(kiosk, "kioskConfirmation")->text(), u"Entrada registrada");
    EXPECT_EQ(findNamed<QLabel>(kiosk, "kioskConfirmationWho")->text(), u"Ana Souza — 11:30");
    const QJsonObject body = kioskPunches().back().json().toObject();
    // The whole body is compared, so any additional field would fail the test as well.
    EXPECT_EQ(body, (QJsonObject { { "user_id", 1 }, { "pin", "1234" } })) << "no selfie, no position asked of Ana";
    grabToPng(&window(), "time_clock_kiosk_done");

    // Four seconds later the list is back, refreshed.
    const size_t reads = service().requestsTo("GET", "/v1/public/time-clock/demo-kiosk").size();
    // The step changes within the advance itself and is checked without a wait. The read of the
    // configuration needs the event loop, so it is waited for against the count taken before.
    clock.advance(TimeClockKioskScreen::returnDelay);
    EXPECT_EQ(kiosk->step(), TimeClockKioskScreen::Step::memberList);
    ASSERT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", "/v1/public/time-clock/demo-kiosk").size() > reads; }));
    EXPECT_TRUE(kiosk->memberList()->searchField()->text().isEmpty());
}

// On a computer used as the kiosk the PIN is typed on its keyboard: the pad holds the focus from the start, digits
// and Backspace act as the keys, Enter confirms only from four digits; each key is a Tab stop as well.
TEST_F(KioskScreenTest, ThePinIsTypedOnAKeyboardToo)
{
    auto* kiosk = open();
    ASSERT_TRUE(choose(kiosk, "Ana Souza"));
    KioskPinPad* pad = nullptr;
    // The pad gets the focus only after the step is shown, so the wait covers both its creation
    // and its focus, and leaves pad set for the key events below.
    ASSERT_TRUE(waitUntil([&] { return (pad = kiosk->pinPad()) != nullptr && pad->hasFocus(); }));
    // The letter is dropped, so "12a3" leaves 123.
    QTest::keyClicks(pad, "12a3");
    EXPECT_EQ(kiosk->pin(), u"123");
    QTest::keyClick(pad, Qt::Key_Return);
    EXPECT_EQ(kiosk->step(), TimeClockKioskScreen::Step::pin) << "three digits are not a PIN";
    QTest::keyClick(pad, Qt::Key_Backspace);
    EXPECT_EQ(kiosk->pin(), u"12");
    for (const char* key : { "kioskPinKey-5", "kioskPinBackspace", "kioskPinConfirm" })
        EXPECT_TRUE(findNamed<QPushButton>(kiosk, key)->focusPolicy() & Qt::TabFocus) << key;
    // After the Backspace 12 is left, and these two digits complete 1234.
    QTest::keyClicks(pad, "34");
    // Qt reports Enter on the number block as a key other than the Return used above, so both have
    // to confirm.
    QTest::keyClick(pad, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(waitUntil([kiosk] { return kiosk->step() == TimeClockKioskScreen::Step::done; }));
    // One request in all also proves that Return on three digits sent nothing.
    ASSERT_EQ(kioskPunches().size(), 1u);
    EXPECT_EQ(kioskPunches().back().json().toObject().value("pin"), "1234");
}

TEST_F(KioskScreenTest, TheServiceSaysWhichPunchItRecorded)
{
    auto* kiosk = open();
    // Ana is at lunch.
    devService().store().create("time_clock_entries",
        { { "user_id", 1 }, { "day", devService().clock().todayText() }, { "time", "08:00" }, { "type", "in" } });
    ASSERT_TRUE(choose(kiosk, "Ana Souza"));
    typePin(kiosk, "1234");
    // The confirmation must follow the type in this answer: lunch_out reads "Saída registrada",
    // whatever the screen itself might expect Ana's next punch to be.
    service().replace("POST", "/v1/public/time-clock/demo-kiosk/punch",
        FakeAnswer::json(
            QJsonObject { { "type", "lunch_out" }, { "name", "Ana Souza" }, { "punched_at_local", "12:01" } }));
    confirmKey(kiosk)->click();
    ASSERT_TRUE(waitUntil([kiosk] { return kiosk->step() == TimeClockKioskScreen::Step::done; }));
    EXPECT_EQ(findNamed<QLabel>(kiosk, "kioskConfirmation")->text(), u"Saída registrada");
}

// A punch whose answer was lost may be in: said so, and the next try goes under the same key, so the service
// answers the first punch again instead of recording a second one.
TEST_F(KioskScreenTest, APunchWhoseAnswerIsLostIsToldAsUnconfirmedAndSentAgainUnderItsKey)
{
    auto* kiosk = open();
    ASSERT_NO_FATAL_FAILURE(loseAnasPunch(kiosk));
    // The PIN is not kept after a lost answer, so Ana has to type it again before the second try.
    EXPECT_TRUE(kiosk->pin().isEmpty());
    grabToPng(&window(), "time_clock_kiosk_unconfirmed");
    typePin(kiosk, "1234");
    confirmKey(kiosk)->click();
    ASSERT_TRUE(waitUntil([kiosk] { return kiosk->step() == TimeClockKioskScreen::Step::done; }));
    const QList<QByteArray> keys = idempotencyKeys(kioskPunches());
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[0], keys[1]);
    // Two missing keys would also be equal, so the key must be shown to exist.
    EXPECT_FALSE(keys[0].isEmpty());
}

// A member who leaves the keypad after a punch whose answer was lost, and comes back after someone else punched,
// punches again under the first key: the service answers the first punch instead of recording a second one.
TEST_F(KioskScreenTest, APunchLostThenTriedAgainAfterLeavingTheKeypadKeepsItsKey)
{
    auto* kiosk = open();
    ASSERT_NO_FATAL_FAILURE(loseAnasPunch(kiosk));
    // Leaving the keypad drops the PIN step, but the key of the unconfirmed punch has to outlive
    // it.
    ASSERT_TRUE(click(kiosk, "Voltar"));

    ASSERT_TRUE(choose(kiosk, "Marcos Vieira"));
    typePin(kiosk, "7777");
    confirmKey(kiosk)->click();
    ASSERT_TRUE(waitUntil([kiosk] { return kiosk->step() == TimeClockKioskScreen::Step::done; }));
    // Marcos's confirmation stands until this delay has passed; only then is the member list there
    // for Ana to choose her name again.
    clock.advance(TimeClockKioskScreen::returnDelay);
    ASSERT_EQ(kiosk->step(), TimeClockKioskScreen::Step::memberList);

    ASSERT_TRUE(choose(kiosk, "Ana Souza"));
    typePin(kiosk, "1234");
    confirmKey(kiosk)->click();
    ASSERT_TRUE(waitUntil([kiosk] { return kiosk->step() == TimeClockKioskScreen::Step::done; }));
    const QList<QByteArray> keys = idempotencyKeys(kioskPunches());
    // The three punches are Ana's lost one, Marcos's and Ana's second, in that order. The key
    // therefore belongs to the member's open punch, not to the screen or to the last request.
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[0], keys[2]) << "Ana's second try under her first key";
    EXPECT_NE(keys[0], keys[1]) << "Marcos's punch under a key of its own";
}

TEST_F(KioskScreenTest, RulesOfTheMemberBeforeAnythingIsSent)
{
    auto* kiosk = open();
    ASSERT_TRUE(choose(kiosk, "Elisa Martins"));
    EXPECT_TRUE(findNamed<QLabel>(kiosk, "kioskNoPin")->isVisible());
    // A member without a PIN gets the step with a notice in place of the keypad, so there is
    // nothing to type or confirm.
    EXPECT_EQ(kiosk->pinPad(), nullptr) << "no keypad without a PIN";
    click(kiosk, "Voltar");
    EXPECT_EQ(kiosk->step(), TimeClockKioskScreen::Step::memberList);

    ASSERT_TRUE(choose(kiosk, "Bruno Lima"));
    typePin(kiosk, "3333");
    confirmKey(kiosk)->click();
    // Read straight after the click, without a wait: the missing face photo is noticed on the
    // kiosk itself, before a request is made.
    EXPECT_EQ(kiosk->message(), u"Entre na sua conta e abra Ponto para cadastrar sua foto antes de usar o quiosque.");
    EXPECT_TRUE(kioskPunches().empty());

    click(kiosk, "Voltar");
    ASSERT_TRUE(choose(kiosk, "Carla Mendes"));
    EXPECT_TRUE(shows(kiosk, "Selfie obrigatória · Localização obrigatória"));
    typePin(kiosk, "2222");
    confirmKey(kiosk)->click();
    // Unlike the face rule, the location takes a turn of the event loop to be found blocked, so
    // the return to the keypad is waited for.
    ASSERT_TRUE(waitUntil([kiosk] { return kiosk->step() == TimeClockKioskScreen::Step::pin; }));
    EXPECT_TRUE(kiosk->message().startsWith("A localização é obrigatória e está bloqueada neste aparelho."));
    // The PIN was never refused here, so it stays, whereas a PIN refused by the service is
    // emptied.
    EXPECT_EQ(kiosk->pin(), u"2222") << "kept for the next try";
    EXPECT_TRUE(kioskPunches().empty());
}

TEST_F(KioskScreenTest, ASelfieGoesInsideThePunch)
{
    // Changes the settings of Marcos, the member who punches below. It has to happen before the
    // kiosk opens, because the configuration is read then.
    devService().store().update(
        "time_clock_settings", "7", { { "setting", QJsonObject { { "enabled", true }, { "require_selfie", true } } } });
    // Stands in for the camera from before the kiosk opens until the end of the test, and answers
    // each request with a photo whose bytes are "face".
    const StandInCamera camera(scope(), [] { return CameraPhoto::taken("face"); });
    auto* kiosk = open();
    ASSERT_TRUE(choose(kiosk, "Marcos Vieira"));
    typePin(kiosk, "7777");
    confirmKey(kiosk)->click();
    ASSERT_TRUE(waitUntil([kiosk] { return kiosk->step() == TimeClockKioskScreen::Step::done; }));
    // The photo travels as Base64 text in the punch itself: the four bytes of "face" become
    // "ZmFjZQ==".
    EXPECT_EQ(kioskPunches().back().json().toObject().value("selfie_base64"),
        QString::fromLatin1(QByteArray("face").toBase64()));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/files/upload-url").empty()) << "no stored file from a kiosk";
}

TEST_F(KioskScreenTest, ARemovedDeviceIsNoticedAtTheRefreshWithoutInterruptingAPin)
{
    auto* kiosk = open();
    ASSERT_TRUE(choose(kiosk, "Ana Souza"));
    typePin(kiosk, "12");
    // The device disappears from the service while Ana is in the middle of her PIN, so the kiosk
    // cannot know of it yet.
    devService().store().remove("time_clock_kiosks", "ki1");
    clock.advance(TimeClockKioskScreen::refreshInterval);
    settleLayouts();
    EXPECT_EQ(kiosk->step(), TimeClockKioskScreen::Step::pin) << "a member at the keypad is left alone";
    EXPECT_EQ(kiosk->pin(), u"12");

    click(kiosk, "Voltar");
    // Back at the list nobody is interrupted, so when the next interval ends the removal may take
    // over the screen.
    clock.advance(TimeClockKioskScreen::refreshInterval);
    ASSERT_TRUE(waitUntil([kiosk] { return kiosk->step() == TimeClockKioskScreen::Step::deviceError; }));
    EXPECT_EQ(kiosk->errorText(), u"Dispositivo desativado. Peça ao administrador um novo link.");
}

TEST_F(KioskScreenTest, TheRefreshLeavesAHalfTypedNameAlone)
{
    auto* kiosk = open();
    ASSERT_EQ(kiosk->step(), TimeClockKioskScreen::Step::memberList);
    // A QPointer turns null when its widget is destroyed, so a new field cannot pass for the old
    // one, not even at the same address.
    const QPointer<QLineEdit> search = kiosk->memberList()->searchField();
    ASSERT_NE(search, nullptr);
    const QPointer<QWidget> brand = findNamed<QWidget>(kiosk, "kioskBrandBar");
    type(search, "dieg");
    EXPECT_TRUE(listed(kiosk).isEmpty()) << "Diego is off the time clock";

    refresh(kiosk);
    ASSERT_NE(kiosk->memberList(), nullptr);
    // An unchanged configuration must not rebuild the list. A new field would lose the cursor
    // under the hands of whoever is typing.
    ASSERT_EQ(kiosk->memberList()->searchField(), search.data()) << "the same configuration: the same search";
    EXPECT_EQ(search->text(), u"dieg");
    // The window's focusWidget() is asked because, unlike hasFocus(), it does not depend on the
    // window being the active one.
    EXPECT_EQ(kiosk->window()->focusWidget(), search.data());
    EXPECT_EQ(findNamed<QWidget>(kiosk, "kioskBrandBar"), brand.data());

    // Switched on at the clinic, he is there at the next read, under what was typed.
    devService().store().update("time_clock_settings", "4", { { "setting", QJsonObject { { "enabled", true } } } });
    refresh(kiosk);
    EXPECT_EQ(listed(kiosk), (QStringList { "Diego Rocha" }));
    // The changed configuration may have replaced the list, so the field is fetched again; its
    // text and focus must have been carried over either way.
    QLineEdit* again = kiosk->memberList()->searchField();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), u"dieg");
    EXPECT_EQ(kiosk->window()->focusWidget(), again);
    retype(again, QString());
    // The nine members from before and Diego make ten.
    EXPECT_EQ(listed(kiosk).size(), 10);
}

TEST_F(KioskScreenTest, WithoutTheServiceItKeepsTrying)
{
    bool down = true;
    // The flag is captured by reference, so the same handler first drops the connection and then,
    // once the flag is flipped, answers with a clinic that has no members.
    service().replace("GET", "/v1/public/time-clock/demo-kiosk", [&down](const RecordedRequest&) {
        return down
            ? FakeAnswer::dropped()
            : FakeAnswer::json(QJsonObject { { "clinic_name", "Clínica Demonstração" }, { "members", QJsonArray {} } });
    });
    auto* kiosk = open();
    EXPECT_EQ(kiosk->errorText(), u"Sem conexão com o servidor. Reconectando automaticamente…");
    down = false;
    // Nobody touches the screen between the failure and the recovery; the passing of the retry
    // interval alone brings the next read.
    clock.advance(TimeClockKioskScreen::retryInterval);
    ASSERT_TRUE(waitUntil([kiosk] { return kiosk->step() == TimeClockKioskScreen::Step::memberList; }));
    // This differs from "Nenhum nome encontrado.", the text for a search without a match: here
    // there is nobody to search for, and so no search field either.
    EXPECT_EQ(kiosk->memberList()->emptyText(), u"Nenhum colaborador habilitado no ponto.");
    EXPECT_EQ(kiosk->memberList()->searchField(), nullptr);
}

TEST_F(KioskScreenTest, LinksWithoutAKnownDevice)
{
    // An empty token is refused on the kiosk itself, and the check below confirms that no request
    // with an empty device in its path went out.
    auto* unconfigured = open(QString());
    EXPECT_EQ(unconfigured->errorText(),
        u"Dispositivo não configurado. Abra o link do kiosk gerado em Ponto → Configurações.");
    EXPECT_TRUE(service().requestsTo("GET", "/v1/public/time-clock/").empty());
    // A token the service does not know ends in the same message as a device removed while in use.
    auto* removed = open(QStringLiteral("antigo"));
    EXPECT_EQ(removed->errorText(), u"Dispositivo desativado. Peça ao administrador um novo link.");
    // A lost connection would be tried again after this interval. An unknown device is a final
    // answer, so the count has to stay at one.
    clock.advance(TimeClockKioskScreen::retryInterval);
    EXPECT_EQ(service().requestsTo("GET", "/v1/public/time-clock/antigo").size(), 1u)
        << "a removed device is not retried";
}

TEST_F(KioskScreenTest, TheFullScreenButtonTakesTheWholeScreenAndGivesItBack)
{
    auto* kiosk = open();
    auto* button = findNamed<QAbstractButton>(kiosk, "kioskFullScreen");
    ASSERT_TRUE(button);
    button->click();
    // The flag is tested on its own because a window state can hold several flags at once. The
    // second click has to clear it again.
    EXPECT_TRUE(kiosk->window()->windowState().testFlag(Qt::WindowFullScreen));
    button->click();
    EXPECT_FALSE(kiosk->window()->windowState().testFlag(Qt::WindowFullScreen));
}
