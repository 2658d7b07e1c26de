// The notification preferences against the development service: each switch saves its whole set, quick
// toggles never leave the service on something other than what is shown, a refusal puts the switch back,
// and the clinic's set shows only to those the service lets manage it.

#include "core//widgets/dialogs/modal_answers.h"
#include "core/api/notification/notification_api.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/page/error_state.h"
#include "features/settings/notification_preferences.h"
#include "features/settings/widgets/notification_settings_tab.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDialog>
#include <QJsonArray>

using namespace oravela;
using namespace oravela::tests;

namespace {

// These tests open the notification settings tab against a fake service and compare three things:
// the switches shown, the requests sent and the sets the service holds afterwards. A personal
// switch writes to the preferences address and a clinic switch to the organization settings, so
// the tests change and fail the two separately. A fake answer that concerns loading has to be in
// place before the tab opens, because opening it starts the load. One that concerns saving is set
// after the load and before the click.
class NotificationPreferencesTest : public ScreenTest
{
protected:
    // Returns once the load has settled either way, so tests of a failed load can use it too. The
    // wait is an EXPECT because gtest's ASSERT macros return without a value, which a helper
    // returning a pointer cannot do.
    NotificationSettingsTab* openTab(std::optional<NotificationScope> scope = std::nullopt)
    {
        session();
        auto* tab = show(new NotificationSettingsTab(scope));
        EXPECT_TRUE(waitUntil([tab] { return tab->state().status() != LoadStatus::loading; }));
        return tab;
    }

    // Asks the service itself through the API, so a check made with it proves what was saved and
    // not merely what the tab shows.
    QJsonObject stored() { return waitForTask(api().notifications().getNotificationPreferences()); }
};

} // namespace

TEST_F(NotificationPreferencesTest, EachSwitchSavesItsWholeSet)
{
    NotificationSettingsTab* tab = openTab();
    grabToPng(&window(), "notification_preferences");
    AppSwitch* whatsapp = tab->categorySwitch(NotificationScope::mine, QStringLiteral("whatsapp"));
    AppSwitch* stock = tab->categorySwitch(NotificationScope::mine, QStringLiteral("stock"));
    // Stops here when a switch is missing, since the lines below dereference both pointers.
    ASSERT_TRUE(whatsapp && stock);
    EXPECT_FALSE(whatsapp->isChecked());
    EXPECT_TRUE(stock->isChecked());

    whatsapp->click();
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/notification-preferences").empty(); }));
    // The body wraps the set in "prefs". The first request is the one that matters, as a single
    // switch has been clicked so far.
    const QJsonObject sent = service()
                                 .requestsTo("PUT", "/v1/notification-preferences")
                                 .front()
                                 .json()
                                 .toObject()
                                 .value(u"prefs")
                                 .toObject();
    EXPECT_EQ(sent.size(), 7) << "the whole set goes";
    EXPECT_TRUE(sent.value(u"whatsapp").toBool());

    // The same category name exists in both sets, so the scope decides which switch comes back:
    // "stock" is on in the personal set and off in the clinic's.
    AppSwitch* clinicStock = tab->categorySwitch(NotificationScope::tenant, QStringLiteral("stock"));
    ASSERT_TRUE(clinicStock);
    EXPECT_FALSE(clinicStock->isChecked());
    clinicStock->click();
    // Each poll makes a fresh read, so the wait ends when the clinic's set is stored, not when the
    // request leaves.
    ASSERT_TRUE(waitUntil([this] { return stored().value(u"tenant").toObject().value(u"stock").toBool(); }));
    const QJsonObject clinicWrite = service().requestsTo("PUT", "/v1/settings/organization").front().json().toObject();
    // The write names one section of the settings. Sending others along could overwrite them with
    // older values.
    EXPECT_EQ(clinicWrite.value(u"settings").toObject().keys(), QStringList { "notifications" });
    // The clinic's write must leave the personal choice saved earlier as it was.
    EXPECT_TRUE(stored().value(u"mine").toObject().value(u"whatsapp").toBool());
}

TEST_F(NotificationPreferencesTest, QuickTogglesEndOnWhatIsShown)
{
    NotificationSettingsTab* tab = openTab();
    AppSwitch* task = tab->categorySwitch(NotificationScope::mine, QStringLiteral("task"));
    // Off, on, off, on before any answer: the first write, then only the newest choice after it.
    for (int i = 0; i < 4; ++i)
        task->click();
    EXPECT_TRUE(task->isChecked());
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/notification-preferences").size() == 2; }));
    // Two requests alone do not show which value won. The first write carries "off" and the second
    // "on", so the stored value has to end as true.
    ASSERT_TRUE(waitUntil([this] { return stored().value(u"mine").toObject().value(u"task") == QJsonValue(true); }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/notification-preferences").size(), 2u);
    EXPECT_TRUE(task->isChecked());
}

TEST_F(NotificationPreferencesTest, ARefusalPutsTheSwitchBack)
{
    NotificationSettingsTab* tab = openTab();
    // Replaced after the load, so the switch starts from a real stored value and just the write is
    // refused.
    service().replace("PUT", "/v1/notification-preferences", FakeAnswer::json(QJsonObject(), 500));
    AppSwitch* appointment = tab->categorySwitch(NotificationScope::mine, QStringLiteral("appointment"));
    appointment->click();
    EXPECT_FALSE(appointment->isChecked()) << "moved at once";
    // Checked straight after the notice, so the switch must already be back when the user is told.
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(QStringLiteral("Não foi possível salvar a preferência.")); }));
    EXPECT_TRUE(appointment->isChecked());

    // The clinic's set goes to another address and has its own wording, so its rollback is
    // exercised separately.
    service().replace("PUT", "/v1/settings/organization", FakeAnswer::json(QJsonObject(), 500));
    AppSwitch* clinic = tab->categorySwitch(NotificationScope::tenant, QStringLiteral("task"));
    clinic->click();
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(QStringLiteral("Não foi possível salvar a configuração da empresa.")); }));
    EXPECT_TRUE(clinic->isChecked());
}

TEST_F(NotificationPreferencesTest, TheClinicSetShowsOnlyToThoseWhoManageIt)
{
    const struct
    {
        const char* name;
        std::optional<NotificationScope> scope;
        bool manage;
        bool own;
        bool clinic;
    } cases[] = {
        { "both, managed", std::nullopt, true, true, true },
        { "both, not managed", std::nullopt, false, true, false },
        { "clinic scope, not managed", NotificationScope::tenant, false, false, false },
        { "own scope, managed", NotificationScope::mine, true, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "mine" is deliberately a string instead of a map. With no readable entry for "stock" the
        // personal switch must show on, while the clinic's map says false.
        service().replace("GET", "/v1/notification-preferences",
            FakeAnswer::json(QJsonObject { { "mine", "x" }, { "tenant", QJsonObject { { "stock", false } } },
                { "can_manage_tenant", c.manage } }));
        NotificationSettingsTab* tab = openTab(c.scope);
        // A null switch means that the set is not shown. For example, the clinic scope without the
        // right to manage gives null for both sets.
        EXPECT_EQ(bool(tab->categorySwitch(NotificationScope::mine, QStringLiteral("stock"))), c.own);
        EXPECT_EQ(bool(tab->categorySwitch(NotificationScope::tenant, QStringLiteral("stock"))), c.clinic);
        if (c.own) {
            EXPECT_TRUE(tab->categorySwitch(NotificationScope::mine, QStringLiteral("stock"))->isChecked())
                << "a set that is not a map is all on";
        }
    }
}

TEST_F(NotificationPreferencesTest, AFailedLoadOffersARetryAndTheDialogCloses)
{
    service().replace("GET", "/v1/notification-preferences", FakeAnswer::json(QJsonObject(), 500));
    NotificationSettingsTab* tab = openTab();
    auto* error = tab->findChild<ErrorState*>();
    ASSERT_TRUE(error && error->isVisible());
    EXPECT_EQ(error->message(), u"Não foi possível carregar as preferências.");

    // From here the load succeeds, so the dialog's own tab can fill although the first one failed.
    service().replace("GET", "/v1/notification-preferences",
        FakeAnswer::json(
            QJsonObject { { "mine", QJsonObject() }, { "tenant", QJsonObject() }, { "can_manage_tenant", true } }));
    // The task is kept and awaited at the end, which proves that closing the dialog also finishes
    // the coroutine that showed it.
    QCoro::Task<> shown = showNotificationPreferencesDialog(&window(), NotificationScope::tenant);
    QDialog* dialog = nullptr;
    // The name is tested before the tab inside is looked up, so another visible dialog is passed
    // over without dereferencing a missing child.
    ASSERT_TRUE(waitUntil([&dialog] {
        dialog = visibleDialog<QDialog>();
        return dialog && dialog->objectName() == u"notificationPreferencesDialog"
            && dialog->findChild<NotificationSettingsTab*>()->state().hasValue();
    }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Notificações da empresa")));
    EXPECT_FALSE(
        dialog->findChild<NotificationSettingsTab*>()->categorySwitch(NotificationScope::mine, QStringLiteral("task")));
    grabToPng(dialog, "notification_preferences_dialog");
    click(dialog, QStringLiteral("Fechar"));
    waitForTask(std::move(shown));
}
