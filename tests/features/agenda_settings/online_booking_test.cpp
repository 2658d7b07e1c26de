// The online booking tab against the development service: what loads, the limits of the number fields, the
// chips, what a save sends, and a failed load that must not let defaults overwrite the stored choices.

#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/page/error_state.h"
#include "features/agenda_settings/models/online_booking_settings.h"
#include "features/agenda_settings/widgets/online_booking_settings_tab.h"

#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Runs the online booking tab against the test service and compares three things: what the tab
// shows, what its choices() hold, and the JSON bodies the service recorded. Most tests start with
// open(), which signs in, shows a new tab and waits for its save button, whose enabling marks the
// end of a good load. Routes are replaced, or faults injected, before the load or click they
// should affect. The helpers then press save and wait for both the request and the button, so that
// bodies are read after the save has ended. The reading of the answer is also tested without any
// widget.
class OnlineBookingTest : public ScreenTest
{
protected:
    OnlineBookingSettingsTab* open()
    {
        session();
        resizeWindow(1024, 700);
        auto* tab = show(new OnlineBookingSettingsTab);
        // EXPECT rather than ASSERT, because an ASSERT can't be used in a function that returns a
        // value. A load that never ends is recorded as a failure and the tab is still returned, so
        // the test goes on.
        EXPECT_TRUE(waitUntil([tab] { return tab->saveButton()->isEnabled(); }));
        return tab;
    }

    // Matches the whole label, duration included, so "Estética facial" alone finds nothing.
    // Without a match the result is null, and callers that click it directly rely on the demo data
    // having exactly that label.
    static AppTabChip* chip(QWidget* tab, const QString& label)
    {
        for (auto* chip : tab->findChildren<AppTabChip*>()) {
            if (chip->text() == label)
                return chip;
        }
        return nullptr;
    }

    // Covers plain text fields only. A missing field gives an empty string, just as a blank one
    // does, so compare the result with a text that isn't empty.
    static QString shownText(QWidget* tab, const char* name)
    {
        const auto* field = findNamed<QPlainTextEdit>(tab, QString::fromLatin1(name));
        return field ? field->toPlainText() : QString();
    }

    // Takes the newest recorded save. With no save yet it is an empty object, in which every flag
    // reads as false and every number as 0, so wait for saved() first.
    QJsonObject lastSaved()
    {
        const auto puts = service().requestsTo("PUT", "/v1/online-booking-settings");
        return puts.empty() ? QJsonObject() : puts.back().json().toObject();
    }

    // The count is the total of saves the service has recorded, not those of this call: the second
    // save of a test passes 2. The comparison is exact, so a click that sent two requests would
    // miss it.
    bool saved(OnlineBookingSettingsTab* tab, size_t count)
    {
        tab->saveButton()->click();
        // The button is enabled before the click too, so the count has to be part of the
        // condition. The button in turn shows that the answer was handled, which the count alone
        // does not, as the request is recorded earlier.
        return waitUntil([&] {
            return service().requestsTo("PUT", "/v1/online-booking-settings").size() == count
                && tab->saveButton()->isEnabled();
        });
    }
};

} // namespace

TEST_F(OnlineBookingTest, ReadsTheAnswerAsStoredAndMadeUp)
{
    // Wrong and mixed types on purpose: a text where a flag belongs, a fraction for the hours, and
    // one id as a number beside one as a text. The horizon is left out so that its default shows.
    const QJsonObject reply { { "settings",
                                  QJsonObject { { "enabled", "yes" }, { "min_notice_hours", 3.7 },
                                      { "category_ids", QJsonArray { 5, "7" } } } },
        { "categories",
            QJsonArray { QJsonObject { { "id", 5 }, { "name", "Consulta" }, { "duration_minutes", 50 } } } } };
    const std::optional<OnlineBookingState> state = online_booking::read(reply);
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->choices.enabled) << "only a true value switches it on";
    // The fraction is cut, not rounded: 3.7 gives 3, where rounding would give 4.
    EXPECT_EQ(state->choices.minNoticeHours, 3);
    EXPECT_EQ(state->choices.horizonDays, 30);
    // Ids are held as texts whichever way they arrive, so 5 and "7" end up in one list of the same
    // type.
    EXPECT_EQ(state->choices.categoryIds, (QStringList { "5", "7" }));
    // The answer lists a category but no professional, so the notice asks for professionals. With
    // neither in the answer it is the category that is asked for, as the retry test shows.
    EXPECT_EQ(online_booking::setupNotice(*state),
        u"Cadastre profissionais e configure a jornada em Configurações > Equipe > Profissionais.");
    EXPECT_FALSE(online_booking::read(QJsonObject { { "categories", QJsonArray() } })) << "no settings: a failed load";

    // A length outside the limits is replaced by 30, not moved to the nearest limit: 240 is still
    // accepted, while 241 reads as 30 and not 240. A length that is too short or null gives 30 as
    // well.
    const struct
    {
        QJsonValue minutes;
        const char* label;
    } durations[] = { { 50, "Consulta · 50 min" }, { 5, "Consulta · 30 min" }, { 240, "Consulta · 240 min" },
        { 241, "Consulta · 30 min" }, { QJsonValue(), "Consulta · 30 min" } };
    for (const auto& d : durations) {
        // The expected label is decoded as UTF-8 because of its middle dot, which Latin-1 would
        // turn into two characters.
        EXPECT_EQ(
            online_booking::categoryLabel(QJsonObject { { "name", "Consulta" }, { "duration_minutes", d.minutes } }),
            QString::fromUtf8(d.label));
    }
}

TEST_F(OnlineBookingTest, TheUserChoosesWhatIsOfferedAndSavesIt)
{
    OnlineBookingSettingsTab* tab = open();
    EXPECT_TRUE(findNamed<AppSwitch>(tab, QStringLiteral("onlineBookingEnabled"))->isChecked());
    EXPECT_EQ(shownText(tab, "onlineBookingUrl"), u"https://agendar.oravela.dev/clinica-demo");
    grabToPng(&window(), "online_booking_1024");
    // 45 differs from the 30 that read() falls back on, so it shows that the stored number reached
    // the field.
    EXPECT_EQ(findNamed<QLineEdit>(tab, QStringLiteral("onlineBookingHorizon"))->text(), u"45");
    const struct
    {
        const char* field;
        const char* suffix;
    } suffixes[] = { { "onlineBookingMinNotice", "horas" }, { "onlineBookingHorizon", "dias" } };
    // The unit is a label laid inside the line edit. The right text margin must be at least as
    // wide as that label, or long input would run beneath it.
    for (const auto& s : suffixes) {
        auto* field = findNamed<QLineEdit>(tab, QString::fromLatin1(s.field));
        const auto* suffix = field->findChild<QLabel*>(QStringLiteral("fieldAffixText"));
        ASSERT_TRUE(suffix) << s.field;
        EXPECT_EQ(suffix->text(), QLatin1String(s.suffix));
        EXPECT_GE(field->textMargins().right(), suffix->width()) << "typed digits stop before the unit";
        EXPECT_GE(suffix->x(), field->width() / 2) << "at the field's end";
    }
    EXPECT_FALSE(tab->saveButton()->icon().isNull()) << "the save mark";

    const struct
    {
        const char* field;
        const char* typed;
        int stored;
    } typing[] = { { "onlineBookingHorizon", "0", 1 }, { "onlineBookingHorizon", "", 1 },
        { "onlineBookingMinNotice", "200", 168 }, { "onlineBookingMinNotice", "12", 12 } };
    // The rows build on each other. The horizon's "0" is raised to 1, and the empty text after it
    // finds that 1 to keep. The notice goes from 200, held at 168, to 12.
    for (const auto& t : typing)
        retype(findNamed<QLineEdit>(tab, QString::fromLatin1(t.field)), QString::fromLatin1(t.typed));
    EXPECT_EQ(tab->choices().horizonDays, 1) << "an empty field keeps the value";
    EXPECT_EQ(tab->choices().minNoticeHours, 12);

    // A click flips a chip, so a category that was stored as ticked leaves the saved list, and one
    // that was not joins it.
    chip(tab, QStringLiteral("Odontologia geral · 45 min"))->click();
    chip(tab, QStringLiteral("Estética facial · 30 min"))->click();
    chip(tab, QStringLiteral("Dr. Bruno Lima"))->click();
    auto* intro = findNamed<QPlainTextEdit>(tab, QStringLiteral("onlineBookingIntro"));
    // Typing adds to what the field holds, so the loaded text is cleared first. The blanks round
    // the new text are there to show that the save trims them.
    intro->clear();
    type(intro, QStringLiteral("  Bem-vindo!  "));
    ASSERT_TRUE(saved(tab, 1));
    const QJsonObject body = lastSaved();
    // The ids go out as JSON texts, so the expected array holds "1" and not the number 1.
    EXPECT_EQ(body.value(u"category_ids").toArray(), (QJsonArray { "1" })) << "3 was stored and is now unticked";
    EXPECT_EQ(body.value(u"professionals").toArray(), (QJsonArray { "Dr. Bruno Lima" }));
    EXPECT_EQ(body.value(u"horizon_days").toInt(), 1);
    EXPECT_EQ(body.value(u"min_notice_hours").toInt(), 12);
    EXPECT_TRUE(body.value(u"enabled").toBool());
    EXPECT_EQ(body.value(u"intro").toString(), u"Bem-vindo!");
    EXPECT_TRUE(notices().contains(QStringLiteral("Configurações do agendamento online salvas.")));
    // The last thing typed here was an empty text, so the 1 was put back by the tab: after a save
    // the field shows the number that was stored.
    EXPECT_EQ(findNamed<QLineEdit>(tab, QStringLiteral("onlineBookingHorizon"))->text(), u"1");

    // Switched off, the sections go but their values are still sent.
    findNamed<AppSwitch>(tab, QStringLiteral("onlineBookingEnabled"))->click();
    EXPECT_FALSE(findNamed<QLineEdit>(tab, QStringLiteral("onlineBookingHorizon")));
    // 2 counts the first save as well.
    ASSERT_TRUE(saved(tab, 2));
    EXPECT_FALSE(lastSaved().value(u"enabled").toBool());
    EXPECT_EQ(lastSaved().value(u"professionals").toArray(), (QJsonArray { "Dr. Bruno Lima" }));
}

TEST_F(OnlineBookingTest, AFailedLoadOffersARetryAndNeverSavesDefaults)
{
    session();
    bool failing = true;
    // The handler runs for each request and reads the flag by reference, so changing the flag is
    // enough to alter the next answer. The flag must live as long as the route can be called.
    service().replace("GET", "/v1/online-booking-settings", [&failing](const RecordedRequest&) {
        if (failing)
            return FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 503);
        return FakeAnswer::json(QJsonObject { { "settings", QJsonObject { { "enabled", true } } } });
    });
    // open() can't be used here: it waits for an enabled save button, which a failed load does not
    // give.
    auto* tab = show(new OnlineBookingSettingsTab);
    // Looked up before the load has ended, so the error widget has to exist from the start and be
    // hidden. Its visibility, not its presence, tells of the failure.
    auto* error = findNamed<ErrorState>(tab, QStringLiteral("onlineBookingLoadError"));
    ASSERT_TRUE(waitUntil([error] { return error->isVisible(); }));
    EXPECT_TRUE(error->message().startsWith(u"Não foi possível carregar as configurações do agendamento online"));
    EXPECT_FALSE(tab->saveButton()->isEnabled());
    // Qt ignores click() on a disabled button. The empty list of saves below confirms that nothing
    // went out by this way.
    tab->saveButton()->click();
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/online-booking-settings").empty());

    failing = false;
    error->retryButton()->click();
    ASSERT_TRUE(waitUntil([tab] { return tab->saveButton()->isEnabled(); }));
    EXPECT_TRUE(findNamed<AppSwitch>(tab, QStringLiteral("onlineBookingEnabled"))->isChecked());
    // The second answer has settings but neither categories nor professionals, and the notice asks
    // for a category.
    EXPECT_TRUE(
        shows(tab, QStringLiteral("Cadastre ao menos uma categoria em Configurações > Serviços > Categorias.")));
    auto* notice = findNamed<QLabel>(tab, QStringLiteral("onlineBookingSetupNotice"));
    ASSERT_TRUE(notice);
    // The box is the label's parent, so that is what gets painted into the image. The height is
    // taken from the image, which keeps the sampled point at its middle.
    const QImage box = notice->parentWidget()->grab().toImage();
    EXPECT_EQ(box.pixelColor(4, box.height() / 2), appColors().sage50) << "the setup notice stands in a shaded box";
}

TEST_F(OnlineBookingTest, AFailedSaveKeepsTheFormAndANewAddressReplacesTheShownOne)
{
    OnlineBookingSettingsTab* tab = open();
    // Replaced after open(), and for PUT only, so the load itself went through and just the save
    // fails.
    service().replace(
        "PUT", "/v1/online-booking-settings", FakeAnswer::json(QJsonObject { { "message", "Indisponível" } }, 500));
    retype(findNamed<QLineEdit>(tab, QStringLiteral("onlineBookingHorizon")), QStringLiteral("60"));
    tab->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().startsWith(u"Não foi possível salvar as configurações"))
        << notices().last().toStdString();
    // The button must come back after a failure, otherwise the user could not try again. The 60
    // typed before is still held, so a second press sends it without retyping.
    ASSERT_TRUE(waitUntil([tab] { return tab->saveButton()->isEnabled(); }));
    EXPECT_EQ(tab->choices().horizonDays, 60);

    // The answer carries an address and nothing else, so the embed code on screen can only be the
    // one from the load.
    service().replace("PUT", "/v1/online-booking-settings",
        FakeAnswer::json(QJsonObject { { "url", "https://agendar.oravela.dev/nova" } }));
    tab->saveButton()->click();
    ASSERT_TRUE(waitUntil([tab] { return shownText(tab, "onlineBookingUrl") == u"https://agendar.oravela.dev/nova"; }));
    EXPECT_TRUE(shownText(tab, "onlineBookingEmbed").startsWith(u"<script")) << "an answer without the code keeps it";
}

// A lost answer is told as unknown and the retry sends the key it had; the next save after a definite
// answer is one of its own.
TEST_F(OnlineBookingTest, ASaveWhoseAnswerIsLostIsRetriedUnderItsKey)
{
    OnlineBookingSettingsTab* tab = open();
    // The service does the work and then drops the answer, so the tab can't tell whether the save
    // was made.
    service().injectFault("PUT", "/v1/online-booking-settings", { FakeFault::Kind::dropAfterWork });
    retype(findNamed<QLineEdit>(tab, QStringLiteral("onlineBookingHorizon")), QStringLiteral("45"));
    // The button becomes free again although the outcome is unknown, which is what lets the user
    // retry.
    ASSERT_TRUE(saved(tab, 1));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    // Nothing was edited since the lost answer, so this is the same save once more and keeps its
    // key, by which a service can recognise the repeat.
    ASSERT_TRUE(saved(tab, 2));
    // The second save was answered, which ends the use of its key. The new value therefore goes
    // out under a fresh one.
    retype(findNamed<QLineEdit>(tab, QStringLiteral("onlineBookingHorizon")), QStringLiteral("50"));
    ASSERT_TRUE(saved(tab, 3));
    const auto puts = service().requestsTo("PUT", "/v1/online-booking-settings");
    EXPECT_FALSE(puts[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(puts[1].header("Idempotency-Key"), puts[0].header("Idempotency-Key"));
    EXPECT_NE(puts[2].header("Idempotency-Key"), puts[0].header("Idempotency-Key"));
}

TEST_F(OnlineBookingTest, AbrirHandsOnlyAServiceAddressToTheBrowser)
{
    RecordingDesktopService desktop;
    // Overridden before any tab is built, so that the tab gets the recorder. The recorder is a
    // local of the test and has to outlive the tabs' use of it.
    scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
    session();
    // Just the first address, https with the service's own host, may be opened. Two others have
    // another scheme. In the one with "@" the host is what follows that sign, not the name before
    // it. The last two have backslashes in place of slashes and a percent escape in the host.
    const struct
    {
        const char* url;
        bool opened;
    } cases[] = { { "https://agendar.oravela.dev/clinica-demo", true }, { "file:///etc/passwd", false },
        { "javascript:alert(1)", false }, { "https://agendar.oravela.dev@evil.example/", false },
        { "https:\\\\evil.example", false }, { "https://%65vil.example/", false } };
    for (const auto& c : cases) {
        // Replaced on every round before open(), because the address is read when the new tab
        // loads.
        service().replace("GET", "/v1/online-booking-settings",
            FakeAnswer::json(QJsonObject {
                { "settings", QJsonObject { { "enabled", true } } }, { "url", QString::fromLatin1(c.url) } }));
        // The recorder keeps what earlier rounds opened, so it is emptied to make the expected
        // size 1 or 0 for this address alone.
        desktop.opened.clear();
        OnlineBookingSettingsTab* tab = open();
        ASSERT_TRUE(click(tab, QStringLiteral("Abrir"))) << c.url;
        EXPECT_EQ(desktop.opened.size(), c.opened ? 1 : 0) << c.url;
        if (!c.opened) {
            EXPECT_TRUE(notices().contains(QStringLiteral("Não foi possível abrir o link."))) << c.url;
        }
    }
}

TEST_F(OnlineBookingTest, LoadedNumbersOutsideTheLimitsGoBackAsTheyCameAndCopyingSaysWhat)
{
    session();
    // 500 hours lies above the 168 at which typed input is held, so the load brings a number the
    // field itself would not take.
    service().replace("GET", "/v1/online-booking-settings",
        FakeAnswer::json(QJsonObject { { "settings",
                                           QJsonObject { { "enabled", true }, { "horizon_days", 120 },
                                               { "min_notice_hours", 500 }, { "intro", "Olá" } } },
            { "url", "https://agendar.oravela.dev/x" }, { "embed", "<script></script>" } }));
    OnlineBookingSettingsTab* tab = open();
    EXPECT_EQ(findNamed<QLineEdit>(tab, QStringLiteral("onlineBookingHorizon"))->text(), u"120");
    auto* intro = findNamed<QPlainTextEdit>(tab, QStringLiteral("onlineBookingIntro"));
    intro->clear();
    type(intro, QStringLiteral("   "));
    ASSERT_TRUE(saved(tab, 1));
    // The limits act on typing and not on loading or saving: a typed 200 becomes 168, yet the
    // loaded 500 goes back as 500. Clamping here would change stored settings the user never
    // touched.
    EXPECT_EQ(lastSaved().value(u"horizon_days").toInt(), 120) << "untouched, not clamped";
    EXPECT_EQ(lastSaved().value(u"min_notice_hours").toInt(), 500);
    EXPECT_EQ(lastSaved().value(u"intro").toString(), QString()) << "only blanks go as an empty text";

    // In the order of the buttons in the tab: the link's first, then the code's.
    const QStringList told = { QStringLiteral("Link copiado."), QStringLiteral("Código copiado.") };
    QList<QPushButton*> copies;
    // Both buttons bear the same text, so they are collected by it and told apart by their
    // position.
    for (auto* button : tab->findChildren<QPushButton*>()) {
        if (button->text() == u"Copiar")
            copies.append(button);
    }
    // Must stop the test on another number, since the loop uses the same index for the two
    // expected texts.
    ASSERT_EQ(copies.size(), 2);
    for (int index = 0; index < copies.size(); ++index) {
        copies[index]->click();
        EXPECT_TRUE(notices().contains(told[index])) << index;
    }
}
