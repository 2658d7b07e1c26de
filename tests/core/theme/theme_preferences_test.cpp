// Theme mode and font preferences, the theme applied to the application, and the branding states.

#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/document_fonts.h"
#include "core/theme/state/clinic_branding_notifier.h"
#include "core/theme/state/font_family_notifier.h"
#include "core/theme/state/organization_branding_notifier.h"
#include "core/theme/state/theme_mode_notifier.h"

#include "wait_for.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

using namespace oravela;
using oravela::tests::waitUntil;

namespace {

// Gives each test its own scope and a preferences file in a temporary folder. Member order
// matters: members are destroyed in reverse, so m_installed goes before the scope it was built
// from, and the folder outlasts the Preferences that the scope owns.
class ThemeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(m_folder.isValid());
        // Set before a test reads its first provider, because the mode and font notifiers take
        // their Preferences from this one.
        m_scope.overrideWith(preferencesProvider,
            [this](ProviderScope&) { return std::make_unique<Preferences>(preferencesFilePath(m_folder.path())); });
    }

    // The same instance that the notifiers write to, so a test sees their stored values without
    // reading the file again.
    Preferences& preferences() { return m_scope.read(preferencesProvider); }
    ProviderScope& scope() { return m_scope; }

    QTemporaryDir m_folder;
    ProviderScope m_scope;
    ProviderScope::Installed m_installed { m_scope };
};

} // namespace

TEST_F(ThemeTest, ModeDefaultsToLightAndIsRemembered)
{
    ThemeModeNotifier& mode = scope().read(themeModeProvider);
    EXPECT_EQ(mode.mode(), ThemeMode::light);
    EXPECT_TRUE(mode.set(ThemeMode::dark));
    EXPECT_EQ(preferences().text(QStringLiteral("theme_mode_v1")), u"dark");

    struct Case
    {
        const char* stored;
        ThemeMode mode;
    };
    // An unknown stored mode, such as sepia, falls back to light instead of failing.
    for (const Case& c : { Case { "dark", ThemeMode::dark }, Case { "system", ThemeMode::system },
             Case { "light", ThemeMode::light }, Case { "sepia", ThemeMode::light } }) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(preferences().setValue(QStringLiteral("theme_mode_v1"), QString::fromLatin1(c.stored)));
        // A notifier built anew reads the stored text as it would at the next start; the one in
        // the scope already holds its mode.
        EXPECT_EQ(ThemeModeNotifier(preferences()).mode(), c.mode);
    }
}

TEST_F(ThemeTest, FontFamilyNoneRemovesTheKey)
{
    FontFamilyNotifier& family = scope().read(fontFamilyProvider);
    EXPECT_FALSE(family.family());
    // Connected after the first read, so it counts just the two calls to set() below: one to
    // Calibri and one back to none.
    QSignalSpy changed(&family, &Notifier::changed);
    EXPECT_TRUE(family.set(QStringLiteral("Calibri")));
    EXPECT_EQ(preferences().text(QStringLiteral("ui_font_family_v1")), u"Calibri");
    EXPECT_EQ(FontFamilyNotifier(preferences()).family(), u"Calibri");
    // An empty text inside the optional means the same as no family: the key is removed, not
    // stored with an empty value.
    EXPECT_TRUE(family.set(QString())); // "Padrão"
    EXPECT_FALSE(family.family());
    EXPECT_FALSE(preferences().contains(QStringLiteral("ui_font_family_v1")));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ThemeTest, AppliedThemeFollowsTheModeAndTheFont)
{
    // Reading the provider builds the theme and applies it to the application, so the palette and
    // style sheet can be checked straight away.
    AppTheme& theme = scope().read(appThemeProvider);
    EXPECT_FALSE(theme.isDark());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), AppColorsExt::light().background);
    EXPECT_TRUE(qApp->styleSheet().contains(AppColorsExt::light().border.name()));

    // The change is applied inside set(): nothing runs the event loop before the checks that
    // follow.
    scope().read(themeModeProvider).set(ThemeMode::dark);
    EXPECT_TRUE(theme.isDark());
    EXPECT_EQ(appColors(), AppColorsExt::dark());
    EXPECT_EQ(QApplication::palette().color(QPalette::Base), AppColorsExt::dark().surface);
    EXPECT_TRUE(qApp->styleSheet().contains(AppColorsExt::dark().border.name()));

    scope().read(fontFamilyProvider).set(QStringLiteral("DejaVu Serif"));
    // families() returns the names that were asked for, not the font found for them, so neither
    // family needs to be installed for this check.
    EXPECT_EQ(QApplication::font().families().value(0), u"DejaVu Serif");
    scope().read(fontFamilyProvider).set(std::nullopt);
    EXPECT_EQ(QApplication::font().families().value(0), u"Roboto");
    // Palette and style sheet belong to the one QApplication and outlive this test's scope, so the
    // light theme is put back for the tests that run after it.
    scope().read(themeModeProvider).set(ThemeMode::light);
}

// "Sistema" follows the desktop while the program runs: a new desktop theme is read once for all the windows
// it reaches, and only the system mode takes it.
TEST_F(ThemeTest, TheSystemModeFollowsTheDesktopWhileRunning)
{
    bool desktopDark = false;
    int readings = 0;
    // Must come before the first read of appThemeProvider, which builds the theme. The last
    // argument takes the place of the desktop: it answers from desktopDark and counts how often it
    // is asked.
    scope().overrideWith(appThemeProvider, [&desktopDark, &readings](ProviderScope& providers) {
        return std::make_unique<AppTheme>(providers.read(themeModeProvider), providers.read(fontFamilyProvider),
            providers.read(documentFontsProvider), [&desktopDark, &readings] {
                ++readings;
                return desktopDark;
            });
    });
    AppTheme& theme = scope().read(appThemeProvider);
    // The new answer is set before the events go out, so the theme finds it whenever it gets round
    // to reading.
    const auto desktopChanges = [&desktopDark](bool dark) {
        desktopDark = dark;
        // Every window hears of it; the theme reads the desktop once.
        for (int window = 0; window < 3; ++window) {
            QEvent event(QEvent::ThemeChange);
            // Delivered at once, while the theme's reading comes on a later turn of the loop; that
            // delay lets three events share one reading, and it is why the tests wait for the
            // result.
            QCoreApplication::sendEvent(qApp, &event);
        }
    };
    scope().read(themeModeProvider).set(ThemeMode::system);
    EXPECT_FALSE(theme.isDark());
    // Taken after the switch to the system mode, so readings made while building or switching do
    // not count towards the one expected.
    const int before = readings;
    desktopChanges(true);
    ASSERT_TRUE(waitUntil([&theme] { return theme.isDark(); }));
    EXPECT_EQ(readings, before + 1);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), AppColorsExt::dark().background);
    desktopChanges(false);
    ASSERT_TRUE(waitUntil([&theme] { return !theme.isDark(); }));

    // A chosen mode stays whatever the desktop does.
    scope().read(themeModeProvider).set(ThemeMode::light);
    desktopChanges(true);
    // Gives a pending reading its chance to run; without this the check below could pass merely
    // because nothing had happened yet.
    QCoreApplication::processEvents();
    EXPECT_FALSE(theme.isDark());
    // Switching to "Sistema" takes what the desktop last said.
    scope().read(themeModeProvider).set(ThemeMode::system);
    // No event is sent here: desktopDark is still true from the change made under the light mode,
    // and the switch takes it at once.
    EXPECT_TRUE(theme.isDark());
    scope().read(themeModeProvider).set(ThemeMode::light);
}

// A family shipped with the program is registered from its files before the font is applied.
TEST_F(ThemeTest, ChoosingAShippedFamilyLoadsItsFilesAndAppliesIt)
{
    QTemporaryDir fonts;
    // QFile::copy does not create folders, so the family's own must exist first.
    QDir(fonts.path()).mkpath(QStringLiteral("carlito"));
    const QString face = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFile::exists(face))
        GTEST_SKIP() << "no DejaVu Sans on this machine";
    // The file names are relative to the font folder. Each style gets a copy of the same face,
    // since the test needs files that load, not different styles.
    for (const QString& file : DocumentFonts::styleFiles(QStringLiteral("carlito/Carlito")))
        ASSERT_TRUE(QFile::copy(face, fonts.path() + u'/' + file));
    scope().overrideWith(
        documentFontsProvider, [&fonts](ProviderScope&) { return std::make_unique<DocumentFonts>(fonts.path()); });
    // Read for its effect: the theme has to exist before the family changes, because it is what
    // loads the files and applies the font.
    scope().read(appThemeProvider);
    DocumentFonts& loaded = scope().read(documentFontsProvider);
    EXPECT_FALSE(loaded.isLoaded(QStringLiteral("Calibri")));
    scope().read(fontFamilyProvider).set(QStringLiteral("Calibri"));
    EXPECT_TRUE(loaded.isLoaded(QStringLiteral("Calibri")));
    EXPECT_EQ(QApplication::font().families().value(0), u"Calibri");
    // The copied files still call themselves DejaVu Sans inside, so Calibri has to be substituted
    // by that name. This shows that the registered files are used and not some installed Calibri.
    EXPECT_EQ(QFont::substitute(QStringLiteral("Calibri")).toLower(), u"dejavu sans") << "drawn from the files";
    // The application font is shared by the whole process, so the default goes back before the
    // next test.
    scope().read(fontFamilyProvider).set(std::nullopt);
    EXPECT_EQ(QApplication::font().families().value(0), u"Roboto");
}

namespace {

// Text that does not parse gives an empty object, which FakeOrganization takes as a failed call.
QJsonObject organization(const char* json) { return QJsonDocument::fromJson(json).object(); }

QJsonObject preferencesUser(const char* id, const char* clinic)
{
    return { { QStringLiteral("id"), QString::fromLatin1(id) },
        { QStringLiteral("current_tenant_id"), QString::fromLatin1(clinic) } };
}

// Answers the organisation the test sets, counting the calls; an empty object fails the call.
struct FakeOrganization
{
    QJsonObject answer;
    std::chrono::milliseconds delay { 1 };
    // calls goes up when a load starts, answered when its delay is over. While they differ a load
    // is still on its way, and the tests wait on that difference.
    int calls = 0;
    int answered = 0;

    OrganizationLoader loader()
    {
        // The lambda keeps a pointer to this object, so the fake must outlive the notifiers that
        // hold its loader; the tests declare it before them.
        return [this]() -> QCoro::Task<QJsonObject> {
            ++calls;
            // Copied before the wait, so a test can set the next answer while this load is still
            // under way without changing what it returns.
            const QJsonObject value = answer;
            // Answers on a later turn of the loop, like the service.
            co_await QCoro::sleepFor(delay);
            ++answered; // the notifier takes the answer in the same turn of the loop
            // Checked after the count, so a failed load is counted as answered too and a test can
            // wait for it.
            if (value.isEmpty())
                throw std::runtime_error("offline");
            co_return value;
        };
    }
};

} // namespace

TEST(Branding, LoadsPerUserAndClinicAndResetsOnLogout)
{
    FakeOrganization service;
    service.answer = organization(R"({"name": "Clínica Sálvia", "logo_url": "https://x/logo.png", "icon_url": null,
                                      "settings": {"branding": {"welcome_message": "Bom dia, equipe"}}})");
    OrganizationBrandingNotifier organizationBranding(service.loader());
    ClinicBrandingNotifier clinic(service.loader());

    organizationBranding.setUser(preferencesUser("7", "3"));
    clinic.setUser(preferencesUser("7", "3"));
    ASSERT_TRUE(waitUntil([&] { return clinic.branding().name.has_value(); }));
    // The two notifiers load separately, so one being ready says nothing about the other.
    ASSERT_TRUE(waitUntil([&] { return !organizationBranding.branding().welcomeMessage.isEmpty(); }));
    EXPECT_EQ(organizationBranding.branding().welcomeMessage, u"Bom dia, equipe");
    EXPECT_EQ(clinic.branding().name, u"Clínica Sálvia");
    EXPECT_EQ(clinic.branding().logoUrl, u"https://x/logo.png");
    EXPECT_FALSE(clinic.branding().iconUrl);

    // A refreshed map of the same user and clinic keeps the state without loading again.
    const int calls = service.calls;
    QJsonObject refreshed = preferencesUser("7", "3");
    refreshed.insert(QStringLiteral("name"), QStringLiteral("Ana"));
    // The map differs by its name field, but user and clinic ids are the same, and only those
    // decide whether to load.
    clinic.setUser(refreshed);
    EXPECT_EQ(service.calls, calls);
    EXPECT_EQ(clinic.branding().name, u"Clínica Sálvia");

    // Another clinic: empty until its organisation arrives; a failed load keeps the default.
    service.answer = {};
    clinic.setUser(preferencesUser("7", "4"));
    // The old clinic's name must go at once, not when the new answer comes, or it would be shown
    // under the new clinic.
    EXPECT_FALSE(clinic.branding().name);
    ASSERT_TRUE(waitUntil([&] { return service.answered == calls + 1; }));
    // Checked again after the failure, which must neither bring the former name back nor escape
    // from the notifier.
    EXPECT_FALSE(clinic.branding().name);

    // Logging out needs no load, so the default is there at once.
    organizationBranding.setUser(std::nullopt);
    EXPECT_EQ(organizationBranding.branding(), OrganizationBranding {});
}

TEST(Branding, WelcomeMessageRules)
{
    struct Case
    {
        const char* organization;
        const char* expected;
    };
    // Whatever cannot be read leaves the default, an empty message.
    const Case cases[] = {
        { R"({"settings": {"branding": {"welcome_message": "Bom dia"}}})", "Bom dia" },
        { R"({"settings": {"branding": {"welcome_message": null}}})", "" },
        { R"({"settings": {"branding": {}}})", "" },
        { R"({"settings": {"theme": {}}})", "" },
        { R"({"settings": "x"})", "" },
        { R"({"settings": {"branding": {"welcome_message": 5}}})", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.organization);
        FakeOrganization service;
        service.answer = organization(c.organization);
        OrganizationBrandingNotifier branding(service.loader());
        branding.setUser(preferencesUser("1", "1"));
        // Waits for the answer, not for a message: most rows expect the empty text that is there
        // from the start, and a wait on that would end before the load did.
        ASSERT_TRUE(waitUntil([&] { return service.answered == 1; }));
        EXPECT_EQ(branding.branding().welcomeMessage, QString::fromUtf8(c.expected));
    }
}

// The settings save a new message while the session's first load is still on its way: that older answer, null
// or the message from before, never replaces the one just saved.
TEST(Branding, AMessageSavedDuringALoadOutlivesThatLoad)
{
    // Both a message and a null are tried, since a guard against overwriting with an empty answer
    // would still let "Antes" through.
    for (const char* stored : { R"({"settings": {"branding": {"welcome_message": "Antes"}}})",
             R"({"settings": {"branding": {"welcome_message": null}}})" }) {
        SCOPED_TRACE(stored);
        FakeOrganization service;
        service.answer = organization(stored);
        OrganizationBrandingNotifier branding(service.loader());
        branding.setUser(preferencesUser("1", "1"));
        // Saved between the start of the load and its answer, with no turn of the loop in between.
        branding.setWelcomeMessage(QStringLiteral("Novo"));
        // The older answer has to arrive before the check; until then "Novo" would be there
        // whether or not it is protected.
        ASSERT_TRUE(waitUntil([&] { return service.answered == 1; }));
        EXPECT_EQ(branding.branding().welcomeMessage, u"Novo");
    }
}

// A slow answer that arrives after logout or after a switch to another clinic is not that session's
// branding.
TEST(Branding, DropsAnAnswerThatArrivesAfterTheSessionMovedOn)
{
    struct Case
    {
        const char* name;
        // No user stands for a logout, after which no name may be shown.
        std::optional<QJsonObject> next;
        std::optional<QString> shown;
    };
    const Case cases[] = {
        { "logout", std::nullopt, std::nullopt },
        { "another clinic", preferencesUser("7", "4"), QStringLiteral("Clínica Sul") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOrganization service;
        ClinicBrandingNotifier clinic(service.loader());
        service.answer = organization(R"({"name": "Clínica Sálvia"})");
        // The first load takes 50 ms and the second 1 ms, so the older answer arrives last, when
        // it could overwrite the newer one.
        service.delay = std::chrono::milliseconds(50);
        clinic.setUser(preferencesUser("7", "3"));
        // A load copies its answer and starts its timer when the loader is called, so one already
        // under way keeps its own name and delay.
        service.answer = organization(R"({"name": "Clínica Sul"})");
        service.delay = std::chrono::milliseconds(1);
        clinic.setUser(c.next);
        // Waits for the late answer as well: one load in the logout row, two after a switch.
        // Stopping at the first name shown would end the test before the old answer came.
        ASSERT_TRUE(waitUntil([&] { return service.answered == service.calls; }));
        EXPECT_EQ(clinic.branding().name, c.shown);
    }
}
