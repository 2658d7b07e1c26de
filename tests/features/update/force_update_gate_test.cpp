// The gate in front of the routed pages: an installed version below the accepted minimum shows only the
// update screen, whose button fetches and installs the release; anything else shows the page.

#include "core/desktop/desktop_service.h"
#include "core/update/app_remote_config.h"
#include "core/update/update_settings.h"
#include "features/update/force_update_gate.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Puts the update gate in front of a plain label that plays the application's page, then changes
// the accepted minimum and the installed version through their providers. Whether the label is
// visible tells if the gate is open. The setup points the updater at the fake service and a
// temporary folder, so pressing the button runs the check and download without touching a real
// installation. The overrides must be in place before a gate is shown.
class ForceUpdateGateTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first, since the lines below use the scope and the service's port.
        ScreenTest::SetUp();
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        // The update program named here does not exist, so an update can go as far as the download
        // but never restart anything.
        const UpdateSettings settings { .releaseBase
            = QStringLiteral("http://127.0.0.1:%1/releases/win").arg(service().port()),
            .installedVersion = QStringLiteral("1.0.53+76"),
            .updateProgram = m_folder.filePath(QStringLiteral("missing-update-program")),
            .downloadFolder = m_folder.path() };
        // The settings are captured by value: the local variable is gone by the time the provider
        // builds its own copy.
        scope().overrideWith(
            updateSettingsProvider, [settings](ProviderScope&) { return std::make_unique<UpdateSettings>(settings); });
    }

    ForceUpdateGate* showGate()
    {
        auto* gate = show(new ForceUpdateGate());
        // Each call makes a new label and moves the field to it, so visibility checks concern the
        // latest gate.
        page = new QLabel(QStringLiteral("Página do aplicativo"), gate);
        gate->setChild(page);
        return gate;
    }
    void feedMinimum(const QString& minimum)
    {
        // Callers check the page straight after this without waiting, so the gate has to react to
        // the new value at once.
        scope().read(appRemoteConfigProvider).setValue(AppRemoteConfig { .minSupportedVersion = minimum });
    }

    DesktopService desktop;
    QTemporaryDir m_folder;
    QLabel* page = nullptr;
};

} // namespace

TEST_F(ForceUpdateGateTest, ShowsThePageUnlessTheInstalledVersionIsBelowTheMinimum)
{
    ForceUpdateGate* gate = showGate();
    EXPECT_TRUE(page->isVisible()); // the fixed defaults block nobody

    scope().read(installedVersionProvider).setValue(std::nullopt);
    feedMinimum(QStringLiteral("2.0.0"));
    EXPECT_TRUE(page->isVisible()); // the installed version is not known yet

    // The minimum is still 2.0.0; learning the version is enough to close the gate.
    scope().read(installedVersionProvider).setValue(QStringLiteral("1.0.53+76"));
    EXPECT_FALSE(page->isVisible());
    EXPECT_TRUE(shows(gate, "Atualização obrigatória"));
    EXPECT_TRUE(shows(gate, "A versão instalada do Oravela (1.0.53+76) não é mais aceita."));
    grabToPng(&window(), "force_update_gate");

    // A minimum of 1.0.53 equals the installed version once its build number is set aside, so the
    // gate reopens. One that is no valid version, such as 1.x, must not block anybody.
    for (const QString& minimum : { QStringLiteral("1.0.53"), QStringLiteral(""), QStringLiteral("1.x") }) {
        feedMinimum(minimum);
        EXPECT_TRUE(page->isVisible()) << minimum.toStdString();
    }
}

TEST_F(ForceUpdateGateTest, TheUpdateButtonFetchesTheReleaseAndReportsWhatWentWrong)
{
    ForceUpdateGate* gate = showGate();
    // 1.1 is above 1.0.53 because the second number decides, 1 against 0.
    feedMinimum(QStringLiteral("1.1"));
    ASSERT_TRUE(click(gate, "Atualizar agora"));
    // The package arrives checked; without the update program nothing restarts and the user is told.
    ASSERT_TRUE(waitUntil([gate] { return shows(gate, "Falha ao baixar/instalar a atualização."); }));
    EXPECT_EQ(service().requestsTo("GET", "/releases/win/releases.win.json").size(), 1);
    EXPECT_EQ(service().requestsTo("GET", "/releases/win/Oravela-99.0.0-full.nupkg").size(), 1);
    // A failed installation must not let the user past the gate.
    EXPECT_FALSE(page->isVisible());
}

// Offline, or with a feed that cannot be read, the gate reports a failed check, never "no new version".
TEST_F(ForceUpdateGateTest, AFeedThatCannotBeReadIsReportedAsAFailedCheck)
{
    const struct
    {
        const char* what;
        FakeAnswer answer;
        const char* shown;
    } cases[] = {
        { "offline", FakeAnswer::dropped(), "Não foi possível verificar atualizações." },
        { "a server error", FakeAnswer::empty(503), "Não foi possível verificar atualizações." },
        { "not a feed", FakeAnswer::text("<html></html>", 200, "text/html"),
            "Não foi possível verificar atualizações." },
        { "a feed without a newer release", FakeAnswer::json(QJsonObject { { "Assets", QJsonArray {} } }),
            "Nenhuma versão nova foi encontrada. Tente de novo mais tarde." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service().replace("GET", "/releases/win/releases.win.json", c.answer);
        // Requests add up over the cases, so each one compares with the count taken before its own
        // click.
        const size_t checks = service().requestsTo("GET", "/releases/win/releases.win.json").size();
        ForceUpdateGate* gate = showGate();
        feedMinimum(QStringLiteral("1.1"));
        ASSERT_TRUE(click(gate, "Atualizar agora"));
        // Both conditions are needed: the progress text is also absent before the check begins, so
        // its absence alone could end the wait too early.
        ASSERT_TRUE(waitUntil([&] {
            return service().requestsTo("GET", "/releases/win/releases.win.json").size() > checks
                && !shows(gate, QStringLiteral("Procurando a versão nova…"));
        }));
        EXPECT_TRUE(shows(gate, QString::fromUtf8(c.shown)));
        // The list covers the whole test so far: no case may have gone on to fetch a package.
        EXPECT_TRUE(service().requestsTo("GET", "/releases/win/Oravela-99.0.0-full.nupkg").empty());
        EXPECT_FALSE(page->isVisible());
    }
}
