// The personalisation tab against the development service: a new clinic time zone moves the clinic's
// clock at once (the agenda's "today" with it), the save writes only its two sections, a failed load never
// saves, and what users who are not administrators may change.

#include "core//auth/auth_notifier.h"
#include "core/api/unit/unit_api.h"
#include "core/storage/preferences.h"
#include "core/theme/state/font_family_notifier.h"
#include "core/theme/state/organization_branding_notifier.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/navigation/segment_button.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/settings/widgets/personalization_settings_tab.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

// These tests drive the personalisation tab and follow a choice to the places where it takes
// effect: the saved organization settings, the clinic clock, the branding, and the theme and font
// providers. The clinic-wide values wait for the save button, while appearance choices apply on
// the click and are kept on the computer. This split is why appearance still works after a failed
// load or for a user who is no administrator. Fake answers that must affect the load are set
// before the tab opens.
class PersonalizationTest : public ScreenTest
{
protected:
    // Waits for the end of loading, not for success, so the failed-load test can share it.
    PersonalizationSettingsTab* openTab()
    {
        session();
        auto* tab = show(new PersonalizationSettingsTab);
        EXPECT_TRUE(waitUntil([tab] { return tab->state().status() != LoadStatus::loading; }));
        return tab;
    }

    // Reads the settings back from the service, past whatever the tab or the providers hold in
    // memory.
    QJsonObject storedSettings()
    {
        return waitForTask(api().units().getOrganization())
            .value(u"organization")
            .toObject()
            .value(u"settings")
            .toObject();
    }
};

} // namespace

TEST_F(PersonalizationTest, ANewTimeZoneMovesTheClinicClockAtOnce)
{
    // 03:30 UTC on the 10th of March: already the 10th in São Paulo (UTC−3), still the 9th in Manaus (UTC−4).
    ClinicClock& clock = scope().read(clinicClockProvider);
    // A fixed instant makes "today" depend on the zone alone. At UTC−3 it is 00:30 on the 10th; at
    // UTC−4 it is 23:30 on the 9th.
    clock.setInstantSource([] { return QDateTime(QDate(2026, 3, 10), QTime(3, 30), Qt::UTC); });
    PersonalizationSettingsTab* tab = openTab();
    // The clinic's stored zone must be in force before the change, otherwise the later move to
    // −240 would prove nothing.
    ASSERT_EQ(clock.offsetMinutes(), -180);
    EXPECT_EQ(clock.today(), QDate(2026, 3, 10));
    EXPECT_EQ(tab->timezoneField()->value().toString(), u"America/Sao_Paulo");
    grabToPng(&window(), "personalization_tab");

    ASSERT_TRUE(chooseOption(tab->timezoneField(), QStringLiteral("Manaus (UTC-04:00)")));
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/settings/organization").empty()) << "nothing sent until saved";
    click(tab, QStringLiteral("Salvar personalização"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Personalização salva")); }));
    EXPECT_EQ(clock.offsetMinutes(), -240);
    EXPECT_EQ(clock.today(), QDate(2026, 3, 9)) << "the agenda's today follows the clinic's new zone";

    // Only the section changed goes (the welcome message was left alone); the others stay as the service
    // holds them.
    const QJsonObject sent = service().requestsTo("PUT", "/v1/settings/organization").front().json().toObject();
    // The zone is the one key sent, so a save cannot put back older values of sections the user
    // did not touch.
    EXPECT_EQ(sent.value(u"settings").toObject().keys(), (QStringList { "timezone" }));
    const QJsonObject stored = storedSettings();
    EXPECT_EQ(stored.value(u"timezone").toString(), u"America/Manaus");
    EXPECT_EQ(stored.value(u"brand_color").toString(), u"#0F766E");
    EXPECT_TRUE(stored.value(u"notifications").isObject());
}

TEST_F(PersonalizationTest, TheWelcomeMessageIsSavedTrimmedAndShownAtOnce)
{
    PersonalizationSettingsTab* tab = openTab();
    EXPECT_EQ(tab->welcomeField()->toPlainText(), u"Bem-vindo à Clínica Demonstração");
    // Another screen changed a section meanwhile: the save reads the record again and keeps it.
    waitForTask(api().units().updateOrganizationSettings(
        QJsonObject { { "branding", QJsonObject { { "welcome_message", "x" }, { "accent", "sage" } } } }));
    // The field is three lines high: its viewport holds three lines and the document's margins.
    QPlainTextEdit* welcome = tab->welcomeField();
    // The viewport has its final height once the layouts have run, so measuring earlier could read
    // a provisional size.
    settleLayouts();
    // With a line spacing of 20 px and a margin of 4 px, for instance, the viewport needs at least
    // 3 × 20 + 2 × 4 = 68 px.
    EXPECT_GE(welcome->viewport()->height(),
        3 * welcome->fontMetrics().lineSpacing() + 2 * int(welcome->document()->documentMargin()));
    // Three spaces trim down to nothing, so this also covers clearing the message.
    tab->welcomeField()->setPlainText(QStringLiteral("   "));
    // Counted just before the save, so reads made while opening the tab do not spoil the
    // comparison at the end.
    const std::size_t userReads = service().requestsTo("GET", "/v1/auth/me").size();
    click(tab, QStringLiteral("Salvar personalização"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Personalização salva")); }));
    const QJsonObject branding = storedSettings().value(u"branding").toObject();
    EXPECT_EQ(branding.value(u"welcome_message").toString(), QString());
    // "sage" was written after the tab had loaded. A save built from the tab's own copy of the
    // branding would have lost it.
    EXPECT_EQ(branding.value(u"accent").toString(), u"sage");
    // The branding in use must follow the save without the tab being opened again.
    EXPECT_EQ(scope().read(accentPresetProvider).branding().welcomeMessage, QString());
    EXPECT_EQ(service().requestsTo("GET", "/v1/auth/me").size(), userReads) << "same zone: no session refresh";
}

// While the save travels the button keeps its width and shows a 20 px ring, centred, in place of its text;
// a second press sends nothing more.
TEST_F(PersonalizationTest, TheSaveButtonHoldsARingWhileTheSaveTravels)
{
    PersonalizationSettingsTab* tab = openTab();
    tab->welcomeField()->setPlainText(QStringLiteral("Olá, equipe"));
    // An answer that never comes holds the button in its saving state for as long as the checks
    // need.
    service().replace("PUT", "/v1/settings/organization", FakeAnswer::hanging());
    QAbstractButton* save = button(tab, QStringLiteral("Salvar personalização"));
    ASSERT_TRUE(save);
    settleLayouts();
    // Taken after the layouts settle and before the press. Losing the text would otherwise shrink
    // the button and shift what stands beside it.
    const QRect before = save->geometry();
    save->click();
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/settings/organization").empty(); }));
    settleLayouts();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(save->text().isEmpty());
    EXPECT_EQ(save->geometry(), before);
    auto* ring = save->findChild<BusySpinner*>();
    ASSERT_TRUE(ring && ring->isVisible());
    EXPECT_EQ(ring->size(), QSize(20, 20));
    // One pixel of tolerance covers whole-pixel centres: a 20 px rectangle starting at 0 has its
    // integer centre at 9.
    EXPECT_NEAR(ring->geometry().center().x(), save->rect().center().x(), 1);
    grabToPng(save->parentWidget(), "personalization_saving");
    // QAbstractButton::click() does nothing on a disabled button, so disabling it is enough to
    // stop a second save.
    save->click();
    // Gives a wrongly started second request the chance to go out before the count.
    QApplication::processEvents();
    EXPECT_EQ(service().requestsTo("PUT", "/v1/settings/organization").size(), 1u);
}

TEST_F(PersonalizationTest, AFailedLoadNeverSaves)
{
    service().replace("GET", "/v1/settings/organization", FakeAnswer::json(QJsonObject(), 503));
    PersonalizationSettingsTab* tab = openTab();
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().first().startsWith(QStringLiteral("Erro ao carregar personalização: ")));
    EXPECT_FALSE(tab->saveButton()->isVisible());
    // Called directly because the button is hidden: the refusal must lie in save() itself, not
    // just in the missing button.
    tab->save();
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/settings/organization").empty());
    auto* error = tab->findChild<ErrorState*>();
    ASSERT_TRUE(error && error->isVisible());
    // The computer's own preferences still work.
    click(tab, QStringLiteral("Escuro"));
    // Appearance does not depend on the clinic's record, so the failed load must not block it.
    EXPECT_EQ(scope().read(themeModeProvider).mode(), ThemeMode::dark);
}

TEST_F(PersonalizationTest, OnlyAdministratorsChangeTheClinicWideValues)
{
    PersonalizationSettingsTab* tab = openTab();
    // The user changes while the tab is open, so the tab has to lock its fields in answer to the
    // change and not merely when it is built.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    EXPECT_FALSE(tab->welcomeField()->isEnabled());
    EXPECT_FALSE(tab->timezoneField()->isEnabled());
    EXPECT_FALSE(tab->saveButton()->isVisible());
    click(tab, QStringLiteral("Calibri"));
    EXPECT_EQ(scope().read(fontFamilyProvider).family(), QStringLiteral("Calibri"));
    click(tab, QStringLiteral("Padrão"));
    // "Padrão" is stored as no family at all, not as the name of a font.
    EXPECT_FALSE(scope().read(fontFamilyProvider).family());
}

TEST_F(PersonalizationTest, EachAppearanceChoiceShowsItsIcon)
{
    PersonalizationSettingsTab* tab = openTab();
    // Both font choices share one icon, so segments are looked up by their text.
    const std::pair<const char*, AppIconKind> expected[] = { { "Claro", AppIconKind::lightMode },
        { "Escuro", AppIconKind::darkMode }, { "Sistema", AppIconKind::brightnessAuto },
        { "Padrão", AppIconKind::textFields }, { "Calibri", AppIconKind::textFields } };
    const QList<SegmentButton*> segments = tab->findChildren<SegmentButton*>();
    for (const auto& [label, icon] : expected) {
        // The labels are UTF-8 literals and "Padrão" has an accent, hence the explicit conversion
        // before comparing.
        const auto found = std::find_if(segments.begin(), segments.end(),
            [label](SegmentButton* segment) { return segment->text() == QString::fromUtf8(label); });
        // Ends the test before the end iterator is dereferenced when a label is missing.
        ASSERT_NE(found, segments.end()) << label;
        EXPECT_EQ((*found)->icon(), icon) << label;
    }
    grabToPng(&window(), "personalization_appearance_icons");
}

TEST_F(PersonalizationTest, AnAppearanceChoiceThisComputerCannotKeepIsToldAndStillApplies)
{
    PersonalizationSettingsTab* tab = openTab();
    // A folder where the preferences file should be: the file can no longer be written.
    const QString file = scope().read(preferencesProvider).filePath();
    // The file goes first, because a folder cannot be created where a file of the same name
    // stands.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    const QString warning = QStringLiteral(
        "Não foi possível guardar esta preferência neste computador: ela vale até o Oravela ser fechado.");

    click(tab, QStringLiteral("Escuro"));
    // The theme lives in the notifier, so a failed write to disk does not undo it for this run.
    EXPECT_EQ(scope().read(themeModeProvider).mode(), ThemeMode::dark) << "the choice applies all the same";
    EXPECT_TRUE(waitUntil([&] { return notices().contains(warning); }));

    // The first warning has the same words and is still among the notices, so the second is looked
    // for just among those that come after this mark.
    const int before = newestNotice();
    click(tab, QStringLiteral("Calibri"));
    EXPECT_EQ(scope().read(fontFamilyProvider).family(), QStringLiteral("Calibri"));
    EXPECT_TRUE(waitUntil([&] { return noticesSince(before).contains(warning); }));
}
