// Pictures of the settings page's tabs and dialogs, light and dark, on a 1366×768 screen and in a
// 1024×700 window, looked at by hand; the assertions are what a picture cannot be trusted to show: every
// dialog fits its window and its buttons can be reached.

#include "app/router_view.h"
#include "core/routing/app_router.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/page/fade_through_overlay.h"
#include "features/auth/choose_clinic_dialog.h"
#include "features/settings/screens/settings_screen.h"
#include "features/settings/widgets/clinic_branding_section.h"
#include "features/settings/widgets/clinic_data_tab.h"
#include "features/settings/widgets/mentor_links_settings_tab.h"
#include "features/settings/widgets/personalization_settings_tab.h"
#include "features/settings/widgets/print_settings_tab.h"
#include "features/settings/widgets/unit_delete_dialog.h"
#include "features/settings/widgets/unit_form_dialog.h"
#include "features/settings/widgets/units_settings_tab.h"
#include "features/settings/widgets/wristband_settings_tab.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDialog>
#include <QPointer>
#include <QPushButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The tab has what it loads (or its failure) on screen.
bool settled(QWidget* content)
{
    // qobject_cast gives null for another type, so only the branch matching the tab's class
    // decides.
    if (auto* units = qobject_cast<UnitsSettingsTab*>(content))
        return !units->state().isLoading();
    if (auto* personalization = qobject_cast<PersonalizationSettingsTab*>(content))
        return !personalization->state().isLoading();
    if (auto* links = qobject_cast<MentorLinksSettingsTab*>(content))
        return !links->state().isLoading();
    // Covers the wristband part alone; the branding panel is waited for in the test, after its
    // toggle is pressed.
    if (auto* print = qobject_cast<PrintSettingsTab*>(content))
        return !print->wristbands()->state().isLoading();
    // This tab is judged by its address fields: it counts as settled once they exist.
    if (auto* clinic = qobject_cast<ClinicDataTab*>(content))
        return clinic->addressFields() != nullptr;
    // A null tab fails every cast and ends here as false, so a caller's wait goes on until the tab
    // exists; a tab of another class is settled at once.
    return content != nullptr;
}

// The name ends up in both the test's name and the picture files, so it must be unique and hold
// only letters, digits and underscores.
struct SettingsLook
{
    const char* name;
    int width;
    int height;
    ThemeMode mode;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// SettingsLook; failures then print the name instead of raw bytes.
void PrintTo(const SettingsLook& look, std::ostream* out) { *out << look.name; }

// One look per test, so that the shards of the program share the looks out.
class SettingsLookTest : public ScreenTest, public ::testing::WithParamInterface<SettingsLook>
{
protected:
    // Goes to a location in one router view, built on the first call and reused after that. The
    // result is null if the page never became a SettingsScreen, because the failed wait is only
    // recorded.
    SettingsScreen* openPage(const QString& location)
    {
        session();
        if (!m_view) {
            // Queued before the view is shown, so the answer is already there if the question
            // comes up while the view is being built.
            answers().answerNext(ChooseClinicDialog::dialogKey, std::nullopt); // the login's clinic question
            m_view = show(new RouterView);
        }
        scope().read(appRouterProvider).go(location);
        // The page is asked for anew at each poll, since navigation can replace it. Waiting for
        // the overlay to go keeps a half-faded page out of the pictures.
        EXPECT_TRUE(waitUntil([this] {
            auto* page = qobject_cast<SettingsScreen*>(m_view->page());
            return page && !page->isLoading() && !window().findChild<FadeThroughOverlay*>();
        }));
        settleLayouts();
        return qobject_cast<SettingsScreen*>(m_view->page());
    }

    // A dialog fits the window it opened over, and its buttons lie inside it.
    void expectFits(QDialog* dialog)
    {
        settleLayouts();
        // The frame geometry includes the window's title bar and borders, not just its content.
        const QRect frame = window().frameGeometry();
        EXPECT_LE(dialog->width(), frame.width());
        EXPECT_LE(dialog->height(), frame.height());
        for (QPushButton* action : dialog->findChildren<QPushButton*>()) {
            if (action->isVisible() && !action->text().isEmpty()) {
                // The centre is tested in the dialog's coordinates: an 80×30 button at (700, 400)
                // has its centre at (739, 414), inside an 800×450 dialog.
                EXPECT_TRUE(dialog->rect().contains(action->mapTo(dialog, action->rect().center())))
                    << action->text().toStdString();
            }
        }
    }

    // A QPointer turns null when the view is destroyed, which makes the next openPage build a new
    // one.
    QPointer<RouterView> m_view;
};

} // namespace

// Takes five tab pictures and then two dialog pictures, so seven for each look and 28 over the
// four looks.
TEST_P(SettingsLookTest, TabsAndDialogs)
{
    const SettingsLook& look = GetParam();
    const char* tabs[] = { "geral", "unidades", "personalizacao", "impressoes", "assinatura-vinculos" };
    // Size and theme are set before the first page opens, so every picture is taken with both in
    // place.
    resizeWindow(look.width, look.height);
    readProvider(themeModeProvider).set(look.mode);
    for (const char* tab : tabs) {
        SettingsScreen* page = openPage(QStringLiteral("/configuracoes?tab=") + QLatin1String(tab));
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitUntil([page] { return settled(page->tabContent()); })) << tab;
        if (auto* print = qobject_cast<PrintSettingsTab*>(page->tabContent())) {
            print->findChild<QAbstractButton*>(QStringLiteral("brandingPanelToggle"))->click();
            // The panel is tested for null first, as it may not exist until the toggle has been
            // pressed.
            ASSERT_TRUE(waitUntil([print] { return print->branding() && !print->branding()->isLoading(); }));
            settleLayouts();
        }
        // The tab "geral" in the look "1366_light" gives settings_geral_1366_light.
        grabToPng(&window(), QStringLiteral("settings_%1_%2").arg(QLatin1String(tab), QLatin1String(look.name)));
    }

    SettingsScreen* page = openPage(QStringLiteral("/configuracoes?tab=unidades"));
    auto* units = qobject_cast<UnitsSettingsTab*>(page->tabContent());
    ASSERT_TRUE(units);
    // The dialogs below work on the unit at index 1, so the list must be filled before it is read.
    ASSERT_TRUE(waitUntil([units] { return units->units().size() == 2; }));
    units->editUnit(units->units().at(1));
    // Asked for without a wait: the dialog has to be visible by the time editUnit returns.
    auto* edit = visibleDialog<UnitFormDialog>();
    ASSERT_TRUE(edit);
    expectFits(edit);
    grabToPng(edit, QStringLiteral("unit_edit_%1").arg(QLatin1String(look.name)));
    edit->reject();
    // The dialog must be gone and the tab idle before the deletion starts, so that the two flows
    // do not overlap.
    ASSERT_TRUE(waitUntil([units] { return !visibleDialog<UnitFormDialog>() && !units->isBusy(); }));
    units->deleteUnit(units->units().at(1));
    auto* remove = visibleDialog<UnitDeleteDialog>();
    ASSERT_TRUE(remove);
    expectFits(remove);
    grabToPng(remove, QStringLiteral("unit_delete_%1").arg(QLatin1String(look.name)));
    // Rejecting leaves the deletion unconfirmed; the unit is only used to show the dialog.
    remove->reject();
    ASSERT_TRUE(waitUntil([units] { return !visibleDialog<UnitDeleteDialog>() && !units->isBusy(); }));
    // Leaves the provider at light whichever mode the look used.
    readProvider(themeModeProvider).set(ThemeMode::light);
}

INSTANTIATE_TEST_SUITE_P(BothThemesAndWindowSizes, SettingsLookTest,
    ::testing::Values(SettingsLook { "1366_light", 1366, 768, ThemeMode::light },
        SettingsLook { "1366_dark", 1366, 768, ThemeMode::dark },
        SettingsLook { "1024_light", 1024, 700, ThemeMode::light },
        SettingsLook { "1024_dark", 1024, 700, ThemeMode::dark }),
    [](const ::testing::TestParamInfo<SettingsLook>& info) { return std::string(info.param.name); });
