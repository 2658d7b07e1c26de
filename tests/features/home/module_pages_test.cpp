// The pages of modules not built yet and the module frames: a way back from every page outside the shell,
// and one chip look for the frames' sub-navigation.

#include "app/router_view.h"
#include "core/routing/app_router.h"
#include "core/theme/app_theme.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/page/fade_through_overlay.h"
#include "features/auth/auth_screen_fixture.h"
#include "features/auth/login_screen.h"
#include "features/auth/public_survey_screen.h"
#include "features/home/module_sub_nav.h"

#include "screenshot.h"
#include "widget_driver.h"

using namespace oravela;
using namespace oravela::tests;

namespace {

class ModulePagesTest : public AuthScreenTest
{
protected:
    void signIn()
    {
        QJsonObject user = sampleUser(1, 10, "Ana Souza");
        user.insert("role", "owner");
        user.remove("permissions");
        user.insert("is_platform_admin", true);
        auth().updateUser(user);
    }
    AppRouter& router() { return scope().read(appRouterProvider); }
};

} // namespace

TEST_F(ModulePagesTest, PagesOutsideTheShellHaveAWayBack)
{
    scope().read(appThemeProvider);
    RouterView view;
    view.resize(1280, 800);
    showScreen(view);

    // Signed out: "Criar minha clínica" on the login page, then back through the sign-up page's "Entrar".
    auth();
    router().go("/login");
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<LoginScreen*>(view.page()) != nullptr; }));
    click(&view, "Criar minha clínica");
    ASSERT_TRUE(waitUntil([&] { return router().current().location() == u"/cadastro" && button(&view, "Entrar"); }));
    click(&view, "Entrar");
    EXPECT_EQ(router().current().location(), u"/login");

    // Signed in: reached directly it leads home; opened over another page it returns there.
    signIn();
    const struct
    {
        const char* name;
        bool pushed;
        const char* back;
    } cases[] = {
        { "reached directly", false, "/dashboard" },
        { "opened over the agenda", true, "/agenda" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        router().go("/agenda");
        if (c.pushed)
            router().push("/pesquisa/abc123");
        else
            router().go("/pesquisa/abc123");
        ASSERT_TRUE(waitUntil([&] { return view.findChild<PublicSurveyScreen*>() && button(&view, "Voltar"); }));
        click(&view, "Voltar");
        EXPECT_EQ(router().current().location(), QString::fromLatin1(c.back));
    }
}

// The chips of every module frame keep the width of their label, centred, whether chosen or not, at any
// window width.
TEST_F(ModulePagesTest, ModuleChipsLookTheSameInEveryFrame)
{
    scope().read(appThemeProvider);
    signIn();
    RouterView view;
    showScreen(view);
    const struct
    {
        const char* path;
        int width;
        int height = 760;
    } frames[] = {
        { "/crm", 1280 },
        { "/crm/funil", 420 },
        { "/ponto", 1280 },
        { "/ponto/relatorio", 420 },
        { "/platform-admin", 1280 },
        { "/academia", 700 },
        { "/crm/dashboard", 1366, 768 },
        { "/atendimento/metricas", 1024, 700 },
    };
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.path);
        view.resize(frame.width, frame.height);
        router().go(frame.path);
        ModuleSubNav* nav = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            nav = view.page() ? view.page()->findChild<ModuleSubNav*>() : nullptr;
            return nav && nav->isVisible();
        }));
        settleLayouts();
        int selected = 0;
        for (AppTabChip* chip : nav->findChild<AppTabChipBar*>(QStringLiteral("moduleSubNavChips"))->chips()) {
            SCOPED_TRACE(chip->text().toStdString());
            EXPECT_EQ(chip->size(), chip->sizeHint());
            // Choosing a chip changes its look, never its size.
            const QSize shown = chip->sizeHint();
            chip->setSelected(!chip->isSelected());
            EXPECT_EQ(chip->sizeHint(), shown);
            chip->setSelected(!chip->isSelected());
            selected += chip->isSelected() ? 1 : 0;
        }
        EXPECT_EQ(selected, 1);
        // The picture is of the page itself, not of the previous one fading out over it.
        ASSERT_TRUE(waitUntil([&] { return view.findChild<FadeThroughOverlay*>() == nullptr; }));
        grabToPng(&view,
            QStringLiteral("module_chips%1_%2")
                .arg(QString::fromLatin1(frame.path).replace(u'/', u'_'))
                .arg(frame.width));
    }
}

// The time clock's chips each draw their own icon: a chip painted with the expected icon looks the same.
TEST_F(ModulePagesTest, TheTimeClockChipsCarryTheirIcons)
{
    scope().read(appThemeProvider);
    QJsonObject user = sampleUser(1, 10, "Ana Souza");
    user.insert("permissions", QJsonArray { "ponto.read", "ponto.manage" });
    auth().updateUser(user);
    RouterView view;
    view.resize(1280, 760);
    showScreen(view);
    router().go("/ponto/relatorio");
    ModuleSubNav* nav = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        nav = view.page() ? view.page()->findChild<ModuleSubNav*>() : nullptr;
        return nav && nav->isVisible();
    }));
    settleLayouts();
    const QList<AppTabChip*> chips = nav->findChild<AppTabChipBar*>(QStringLiteral("moduleSubNavChips"))->chips();
    const struct
    {
        const char* label;
        const char* icon;
    } expected[] = { { "Registrar", "punch_clock" }, { "Relatório", "table_chart" }, { "Configurações", "tune" } };
    ASSERT_EQ(chips.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].label);
        AppTabChip* chip = chips[i];
        EXPECT_EQ(chip->text(), QString::fromUtf8(expected[i].label));
        AppTabChip reference(chip->text(), chip->isSelected(), std::nullopt, chip->parentWidget());
        reference.setDensity(chip->density());
        reference.setIconName(QString::fromLatin1(expected[i].icon));
        reference.setFont(chip->font());
        reference.resize(chip->size());
        EXPECT_EQ(reference.sizeHint(), chip->sizeHint());
        EXPECT_EQ(reference.grab().toImage(), chip->grab().toImage());
    }
}
