// The staff's console: the clinics' search and sort, the presence texts and role badges, and, as the staff
// demo user, searching clinics, opening a clinic's users, entering as one of them and leaving the support
// session back to the staff's own.

#include "core/auth/auth_notifier.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/page/empty_state.h"
#include "features/home/module_sub_nav.h"
#include "features/modules/module_shell_frame.h"
#include "features/platform_admin/models/platform_tenants.h"
#include "features/platform_admin/screens/platform_admin_screen.h"
#include "features/platform_admin/widgets/platform_presence_avatar.h"
#include "features/platform_admin/widgets/platform_tenant_row.h"
#include "features/platform_admin/widgets/tenant_users_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Turns a JSON literal into the list the code under test takes. An element that is not an object
// becomes an empty object, and text that does not parse gives an empty list, so a typing slip in a
// literal shows up as missing names in the comparison rather than as a parse error.
JsonList platformTestTenants(const char* text)
{
    JsonList list;
    for (const QJsonValue& value : QJsonDocument::fromJson(text).array())
        list.append(value.toObject());
    return list;
}

// Reduces the clinics to their names in list order, so one comparison checks both which clinics
// are left and how they are ordered. A clinic without a name would add an empty string and still
// count.
QStringList platformTestNames(const JsonList& tenants)
{
    QStringList names;
    for (const QJsonObject& tenant : tenants)
        names.append(tenant.value("name").toString());
    return names;
}

} // namespace

// Search reads the name and the slug, ignores case and outer blanks, but does not fold accents:
// "clí" and "cli" find different clinics. Sorting is checked on the same three clinics, ascending
// and descending for the last visit.
TEST(PlatformTenantRules, SearchKeepsAccentsAndSortPutsTheAbsentLast)
{
    // The three are chosen to tell the rules apart. Estética Lua has no last visit, and its slug
    // holds an unaccented "clinica" that its name does not. Centro Mar gives its count as the text
    // "9", so a sort that compared text would put 12 before 3 and 9.
    const JsonList tenants = platformTestTenants(R"([
        {"name":"Clínica Sol","slug":"sol","last_seen_at":"2026-12-16T10:00:00Z","users_count":3},
        {"name":"Estética Lua","slug":"clinica-lua","users_count":12},
        {"name":"Centro Mar","slug":"mar","last_seen_at":"2026-12-15T10:00:00Z","users_count":"9"}])");
    // "  CLÍ " checks trimming and the lower case of an accented letter together. An empty search
    // keeps the whole list in the order it was given, and one without a match gives an empty list.
    const struct
    {
        const char* search;
        QStringList names;
    } searches[] = {
        { "clí", { "Clínica Sol" } },
        { "  CLÍ ", { "Clínica Sol" } },
        { "cli", { "Estética Lua" } },
        { "", { "Clínica Sol", "Estética Lua", "Centro Mar" } },
        { "zzz", {} },
    };
    // The search texts hold accents, so they are read as UTF-8 explicitly before they reach the
    // filter.
    for (const auto& c : searches) {
        SCOPED_TRACE(c.search);
        QStringList expected;
        for (const QString& name : c.names)
            expected.append(name);
        EXPECT_EQ(platformTestNames(filterPlatformTenants(tenants, QString::fromUtf8(c.search))), expected);
    }
    // Ascending runs from the oldest visit to the newest, 15 and then 16 December, with the clinic
    // that was never seen after both.
    EXPECT_EQ(platformTestNames(sortPlatformTenants(tenants, PlatformTenantColumn::lastSeen, true)),
        QStringList({ "Centro Mar", "Clínica Sol", "Estética Lua" }));
    // Descending is the exact reverse of the list above, so the clinic without a visit now leads.
    EXPECT_EQ(platformTestNames(sortPlatformTenants(tenants, PlatformTenantColumn::lastSeen, false)),
        QStringList({ "Estética Lua", "Clínica Sol", "Centro Mar" }));
    // Counts compare as numbers whatever their JSON type: 3, then "9", then 12.
    EXPECT_EQ(platformTestNames(sortPlatformTenants(tenants, PlatformTenantColumn::users, true)),
        QStringList({ "Clínica Sol", "Centro Mar", "Estética Lua" }));
    EXPECT_EQ(platformTestNames(sortPlatformTenants(tenants, PlatformTenantColumn::name, true)),
        QStringList({ "Centro Mar", "Clínica Sol", "Estética Lua" }));
}

// Checks the three pure rules behind the avatars and the users' dialog: the line that tells where
// or when a user was last seen, the badge of a role, and the order in which users are shown.
TEST(PlatformTenantRules, PresenceLinesRolesAndTheOnlineFirst)
{
    // The instant is fixed at 14:30 UTC and the clinic is 180 minutes behind, so its own time is
    // 11:30 on 16 December. Without a fixed source the "há 2 min" below would depend on when the
    // test runs.
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    clock.setInstantSource([] { return QDateTime(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC); });
    // The first case is two minutes before the fixed instant. A label of blanks counts as none and
    // leaves plain "online". The text "true" is not a boolean, so that user reads as offline:
    // 17:05 UTC on the 15th is 14:05 at the clinic, which is yesterday there. With no data at all
    // the user never came in.
    const struct
    {
        const char* user;
        const char* line;
    } cases[] = {
        { R"({"is_online":true,"current_label":"Agenda","last_seen_at":"2026-12-16T14:28:00Z"})",
            "em Agenda · há 2 min" },
        { R"({"is_online":true,"current_label":" "})", "online" },
        { R"({"is_online":"true","last_seen_at":"2026-12-15T17:05:00Z"})", "visto ontem 14:05" },
        { R"({})", "nunca acessou" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(platformPresenceLine(QJsonDocument::fromJson(c.user).object(), clock), QString::fromUtf8(c.line));
    }
    // Only the first two roles are raised to the sage tone. A role without a case of its own, and
    // an empty one, fall back to the neutral "Equipe".
    const struct
    {
        const char* role;
        const char* label;
        BadgeTone tone;
    } roles[] = {
        { "owner", "Proprietário", BadgeTone::sage },
        { "admin", "Administrador", BadgeTone::sage },
        { "professional", "Equipe", BadgeTone::neutral },
        { "", "Equipe", BadgeTone::neutral },
    };
    for (const auto& r : roles) {
        const PlatformRoleBadge badge = platformRoleBadge(QJsonObject { { "role", r.role } });
        EXPECT_EQ(badge.label, QString::fromUtf8(r.label));
        EXPECT_EQ(badge.tone, r.tone);
    }
    // Online users move to the front, and inside each group the service's order stays: 1, 2, 3, 4
    // with 2 and 4 online becomes 2, 4, 1, 3. The ids arrive as numbers and are compared as text.
    const JsonList users = platformPresenceUsers(QJsonDocument::fromJson(
        R"({"recent_users":[{"id":1},{"id":2,"is_online":true},{"id":3},{"id":4,"is_online":true}]})")
                                                     .object());
    QStringList order;
    for (const QJsonObject& user : users)
        order.append(platformUserId(user));
    EXPECT_EQ(order, QStringList({ "2", "4", "1", "3" }));
}

namespace {

// Signs in as the staff demo user before each test and gives the tests a loaded console, a way to
// find a clinic's row by name, and a plain click.
class PlatformAdminScreenTest : public ScreenTest
{
protected:
    // The login waits for the notifier to finish restoring, so the two do not overlap. The login
    // is an ASSERT because a fatal failure in SetUp makes GoogleTest skip the test's body, which
    // would otherwise run without the staff's session.
    void SetUp() override
    {
        ScreenTest::SetUp();
        AuthNotifier& auth = scope().read(authProvider);
        waitUntil([&] { return !auth.isRestoring(); });
        ASSERT_TRUE(waitForTask(auth.login(QStringLiteral("staff@oravela.dev"), QStringLiteral("demo1234"))));
        resizeWindow(1366, 768);
    }

    // Returns only after the first load has put data on the page. It uses EXPECT because ASSERT
    // cannot be used in a function that returns a value: a failed load is reported and the caller
    // still gets the screen. A test whose first load is meant to fail has to show the screen
    // itself.
    PlatformAdminScreen* open()
    {
        auto* screen = show(new PlatformAdminScreen);
        EXPECT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::data; }));
        return screen;
    }

    // Gives the first row whose clinic has this name, or nullptr. The pointer is good only until
    // the list is built again, so callers ask anew after a load.
    static PlatformTenantRow* rowOf(PlatformAdminScreen* screen, const QString& name)
    {
        for (PlatformTenantRow* row : screen->rows()) {
            if (row->tenant().value("name").toString() == name)
                return row;
        }
        return nullptr;
    }

    // Presses 4 pixels in from the top left corner, not at the centre QTest takes by default; the
    // same helper serves rows and the much smaller avatars.
    static void clickWidget(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4)); }
};

} // namespace

// Walks the whole path in one session: search, the clinic's users, entering as one of them, and
// logging out. Each stage starts from the state the one before it left, so their order matters.
TEST_F(PlatformAdminScreenTest, TheStaffSearchesClinicsOpensOneAndEntersAsAUserThenLeaves)
{
    PlatformAdminScreen* screen = open();
    ASSERT_TRUE(waitUntil([screen] { return screen->rows().size() == 3; }));
    settleLayouts();
    grabToPng(screen, "platform_admin");
    type(screen->searchField(), "jard");
    ASSERT_TRUE(waitUntil([screen] { return screen->rows().size() == 1; }));
    // The field is emptied first so that the next text is searched alone and not joined to "jard".
    screen->searchField()->clear();
    type(screen->searchField(), "xyz");
    ASSERT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::empty; }));
    EXPECT_TRUE(shows(screen, "Nenhuma clínica encontrada"));
    EXPECT_EQ(screen->findChild<EmptyState*>()->iconName(), "domain") << "a building";
    // The field has to outlive the empty state: it is the way back to the full list, used on the
    // next line.
    EXPECT_TRUE(screen->searchField()->isVisible());
    screen->searchField()->clear();
    ASSERT_TRUE(waitUntil([screen] { return screen->rows().size() == 3; }));

    PlatformTenantRow* demo = rowOf(screen, QString::fromUtf8("Clínica Demonstração"));
    ASSERT_NE(demo, nullptr);
    ASSERT_FALSE(demo->avatars().isEmpty());
    EXPECT_TRUE(demo->avatars().front()->user().value("is_online").toBool()) << "online users come first";
    clickWidget(demo);
    TenantUsersDialog* sheet = nullptr;
    // The predicate stores the dialog it finds, and the wait's own result is not looked at: the
    // ASSERT_NE after it catches a dialog that never came.
    waitUntil([&sheet] { return (sheet = visibleDialog<TenantUsersDialog>()) != nullptr; });
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitUntil([sheet] { return shows(sheet, "Carla Mendes"); }));
    EXPECT_TRUE(shows(sheet, "em Pacientes · há 5 min"));
    QStringList roles;
    for (const AppBadge* badge : sheet->findChildren<AppBadge*>())
        roles.append(badge->label());
    EXPECT_TRUE(roles.contains(QString::fromUtf8("Proprietário"))) << roles.join(", ").toStdString();
    EXPECT_TRUE(roles.contains(QStringLiteral("Equipe")));
    // The rows share one parent, and the lines between them are its direct children, so n users
    // must give n - 1 lines: three users, two lines. Looking at direct children only keeps
    // dividers inside a row out of the count.
    const QList<QWidget*> userRows = sheet->findChildren<QWidget*>(QStringLiteral("tenantUserRow"));
    ASSERT_GE(userRows.size(), 2);
    EXPECT_EQ(userRows.first()->parentWidget()->findChildren<DividerLine*>(Qt::FindDirectChildrenOnly).size(),
        userRows.size() - 1)
        << "a line between the users";
    settleLayouts();
    grabToPng(sheet, "platform_admin_users");

    // Takes the button from Carla Mendes's own row, since the other users can have an "Entrar"
    // too. It stays null both when her row is missing and when the button is not a QPushButton,
    // and the assertion below covers both.
    QPushButton* enter = nullptr;
    for (QWidget* row : sheet->findChildren<QWidget*>("tenantUserRow")) {
        if (shows(row, "Carla Mendes"))
            enter = qobject_cast<QPushButton*>(button(row, "Entrar"));
    }
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->property("variant").toString(), u"tonal");
    // Starts as true, the failing value, so that the final check cannot pass when no navigation
    // was ever seen.
    bool sheetOpenWhenLeaving = true;
    bool left = false;
    // Looks at the dialog at the very moment the route changes, because by the time the test could
    // look the dialog would be gone either way. Only the first change counts; later ones leave the
    // recorded value alone.
    const QMetaObject::Connection leaving
        = QObject::connect(&readProvider(appRouterProvider), &AppRouter::currentChanged, [&] {
              if (!left)
                  sheetOpenWhenLeaving = visibleDialog<TenantUsersDialog>() != nullptr;
              left = true;
          });
    enter->click();
    AuthNotifier& auth = scope().read(authProvider);
    // The user is tested for presence first, because the session may hold none while one user is
    // exchanged for the other.
    ASSERT_TRUE(waitUntil([&auth] { return auth.user() && auth.user()->value("name").toString() == u"Carla Mendes"; }));
    EXPECT_TRUE(auth.isImpersonated());
    // Entering is one request that names the clinic and the user in its path; a second one would
    // mean the press was taken twice.
    const auto asked = service().requestsTo("POST", "/v1/platform/tenants/1/users/2/impersonate");
    EXPECT_EQ(asked.size(), 1u);
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TenantUsersDialog>() == nullptr; }));
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), u"/dashboard");
    // The connected lambda holds this test's locals by reference, so it is cut off before the
    // logout below can change the route again.
    QObject::disconnect(leaving);
    EXPECT_TRUE(left);
    EXPECT_FALSE(sheetOpenWhenLeaving) << "the sheet closes before the home opens";

    // Inside a support session a logout does not end at the login page: the staff's own user comes
    // back, no longer impersonating anyone.
    waitForTask(auth.logout());
    ASSERT_TRUE(
        waitUntil([&auth] { return auth.user() && auth.user()->value("name").toString() == u"Equipe Oravela"; }));
    EXPECT_FALSE(auth.isImpersonated());
}

TEST_F(PlatformAdminScreenTest, AnAvatarEntersAtOnceAndNoOtherEntryStartsMeanwhile)
{
    // The answer never comes, which holds the screen in its entering state long enough to look at
    // it. The placeholders in the path cover whichever clinic and user the avatar stands for.
    service().replace("POST", "/v1/platform/tenants/{id}/users/{user}/impersonate",
        [](const RecordedRequest&) { return FakeAnswer::hanging(); });
    PlatformAdminScreen* screen = open();
    ASSERT_TRUE(waitUntil([screen] { return screen->rows().size() == 3; }));
    PlatformTenantRow* demo = rowOf(screen, QString::fromUtf8("Clínica Demonstração"));
    ASSERT_NE(demo, nullptr);
    clickWidget(demo->avatars().front());
    // The id is empty while no entry runs, so a filled one tells that the press was taken.
    ASSERT_TRUE(waitUntil([screen] { return !screen->enteringId().isEmpty(); }));
    EXPECT_EQ(screen->enteringId(), u"1");
    // The row is looked up on every try instead of using the earlier pointer, so a list built
    // again meanwhile does no harm.
    ASSERT_TRUE(waitUntil([screen] {
        PlatformTenantRow* row = rowOf(screen, QString::fromUtf8("Clínica Demonstração"));
        return row && row->avatars().front()->isBusy();
    }));
    // The lock covers the avatars of every clinic on screen, not just those of the row that was
    // pressed.
    for (PlatformTenantRow* row : screen->rows()) {
        for (PlatformPresenceAvatar* avatar : row->avatars())
            EXPECT_FALSE(avatar->isClickable());
    }
    clickWidget(rowOf(screen, QString::fromUtf8("Clínica Demonstração"))->avatars().back());
    EXPECT_EQ(screen->enteringId(), u"1") << "a second avatar starts nothing";
}

TEST_F(PlatformAdminScreenTest, ALongOwnerNameIsCutAndAbsentValuesShowTheirStandIns)
{
    const QString owner = QString::fromUtf8("Maria Aparecida da Conceição Albuquerque de Figueiredo Sobrinho");
    // The first clinic has an owner too long for its column; the second has nothing but an id and
    // a name, which brings out the text shown for each absent value.
    const QJsonArray tenants { QJsonObject { { "id", 1 }, { "name", "Sol" }, { "owner_name", owner } },
        QJsonObject { { "id", 2 }, { "name", "Lua" } } };
    // Replaced before the screen opens, so that its first load already reads these two clinics.
    service().replace("GET", "/v1/platform/tenants", FakeAnswer::json(QJsonObject { { "data", tenants } }));
    PlatformAdminScreen* screen = open();
    ASSERT_TRUE(waitUntil([screen] { return screen->rows().size() == 2; }));
    settleLayouts();
    const auto* cut = rowOf(screen, "Sol")->findChild<ElidedLabel*>("platformTenantOwner");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->toolTip(), owner) << "cut with an ellipsis, the whole name on hover";
    // No owner, last visit or user count was sent for this clinic, yet the row still shows a dash,
    // the never-seen text and a zero rather than blanks.
    PlatformTenantRow* bare = rowOf(screen, "Lua");
    for (const char* shown : { "—", "nunca acessou", "0" })
        EXPECT_TRUE(shows(bare, QString::fromUtf8(shown))) << shown;
}

TEST_F(PlatformAdminScreenTest, AFailedFirstLoadIsSaidAndAFailedRefreshChangesNothing)
{
    // The count picks the answer: the first load fails with 503, the second brings one clinic, and
    // the third and later ones fail with 500.
    int calls = 0;
    service().replace("GET", "/v1/platform/tenants", [&calls](const RecordedRequest&) {
        ++calls;
        if (calls == 1)
            return FakeAnswer::json(QJsonObject { { "message", QString::fromUtf8("Console em manutenção.") } }, 503);
        if (calls == 2)
            return FakeAnswer::json(
                QJsonObject { { "data", QJsonArray { QJsonObject { { "id", 1 }, { "name", "Sol" } } } } });
        return FakeAnswer::json(QJsonObject {}, 500);
    });
    // The screen is shown directly because open() expects data, and this first load ends in an
    // error.
    auto* screen = show(new PlatformAdminScreen);
    ASSERT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::error; }));
    screen->load();
    ASSERT_TRUE(waitUntil([screen] { return screen->rows().size() == 1; }));
    screen->load();
    ASSERT_TRUE(waitUntil([&calls] { return calls == 3; }));
    // With a list already on screen a failed load keeps its row and raises no notice; only the
    // first load, with nothing to keep, turns the page into an error.
    EXPECT_EQ(screen->rows().size(), 1);
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(PlatformAdminScreenTest, TheKeyboardOpensAClinicAndEntersFromAnAvatar)
{
    service().replace("POST", "/v1/platform/tenants/{id}/users/{user}/impersonate",
        [](const RecordedRequest&) { return FakeAnswer::hanging(); });
    PlatformAdminScreen* screen = open();
    ASSERT_TRUE(waitUntil([screen] { return screen->rows().size() == 3; }));
    PlatformTenantRow* demo = rowOf(screen, QString::fromUtf8("Clínica Demonstração"));
    ASSERT_NE(demo, nullptr);
    demo->setFocus(Qt::TabFocusReason);
    // Return on the row does what a click on it does. The dialog is then rejected, which leaves it
    // without entering as anyone.
    QTest::keyClick(demo, Qt::Key_Return);
    TenantUsersDialog* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&sheet] { return (sheet = visibleDialog<TenantUsersDialog>()) != nullptr; }));
    sheet->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<TenantUsersDialog>() == nullptr; }));

    // Tab moves from the row onto its first avatar; Space there enters as that user.
    demo = rowOf(screen, QString::fromUtf8("Clínica Demonstração"));
    demo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(demo, Qt::Key_Tab);
    PlatformPresenceAvatar* first = demo->avatars().front();
    ASSERT_TRUE(first->hasFocus());
    grabToPng(screen, "platform_admin_keyboard");
    // A page narrower than the columns (760: 1024 beside the open menu) scrolls the table sideways.
    const auto* table = screen->findChild<QScrollArea*>(QStringLiteral("platformTenantTable"));
    ASSERT_NE(table, nullptr);
    // At 1024 the columns fit, so the sideways scroll bar has no range; at 760 it has one. The
    // single comparison checks both directions. The height check makes sure the table never hides
    // rows behind a vertical scroll of its own.
    for (const int width : { 1024, 760 }) {
        resizeWindow(width, 700);
        settleLayouts();
        grabToPng(&window(), QStringLiteral("platform_admin_%1").arg(width));
        EXPECT_EQ(table->horizontalScrollBar()->maximum() > 0, width == 760) << width;
        EXPECT_GE(table->height(), table->widget()->sizeHint().height()) << "every row in sight, none cut";
    }
    resizeWindow(1366, 768);
    settleLayouts();
    // The avatar focused before the window changed size is still the one pressed here, so the
    // resizes must not have replaced its row.
    QTest::keyClick(first, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([screen] { return screen->enteringId() == u"1"; }));
    ASSERT_TRUE(waitUntil([screen] {
        PlatformTenantRow* row = rowOf(screen, QString::fromUtf8("Clínica Demonstração"));
        return row && row->avatars().front()->isBusy();
    }));
    EXPECT_EQ(rowOf(screen, QString::fromUtf8("Clínica Demonstração"))->avatars().back()->focusPolicy(), Qt::NoFocus)
        << "no avatar is reached while an entry runs";
}

// The list read again every 45 s makes its rows anew: the keyboard stays on the clinic, or the avatar, it was on.
TEST_F(PlatformAdminScreenTest, ARefreshKeepsTheKeyboardWhereItWas)
{
    PlatformAdminScreen* screen = open();
    const QString name = QString::fromUtf8("Clínica Demonstração");
    ASSERT_TRUE(waitUntil([&] { return rowOf(screen, name) != nullptr; }));
    // Counts the list reads the service has received so far, which tells a new load from an old
    // one.
    const auto reads = [this] { return service().requestsTo("GET", "/v1/platform/tenants").size(); };
    // Holds only once another read was asked for and the clinic's row is a different object. The
    // old row is compared by address and never read through, as it may be deleted by then.
    const auto refreshed = [&](QWidget* before) {
        const size_t asked = reads();
        screen->load();
        return waitUntil([&] { return reads() > asked && rowOf(screen, name) && rowOf(screen, name) != before; });
    };
    // Qt reports focus only in the active window, so the window is activated before focus is asked
    // about.
    screen->activateWindow();
    PlatformTenantRow* row = rowOf(screen, name);
    row->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([row] { return row->hasFocus(); }));
    ASSERT_TRUE(refreshed(row));
    EXPECT_TRUE(waitUntil([&] { return rowOf(screen, name)->hasFocus(); })) << "the same clinic's new row";

    row = rowOf(screen, name);
    ASSERT_FALSE(row->avatars().isEmpty());
    row->avatars().front()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(refreshed(row));
    EXPECT_TRUE(waitUntil([&] { return rowOf(screen, name)->avatars().front()->hasFocus(); })) << "and its avatar";
}

TEST_F(PlatformAdminScreenTest, TheStaffBarOffersClinicsMarketingAndTheAcademy)
{
    // A section stays selected on the pages below it, as with "/academia/agenda". "/academias"
    // merely begins with the same letters and selects nothing, so whole path segments are matched
    // rather than a text prefix.
    const struct
    {
        const char* path;
        QStringList selected;
    } cases[] = {
        { "/platform-admin", { QString::fromUtf8("Clínicas") } },
        { "/marketing/redes-sociais", { "Marketing" } },
        { "/marketing/landing-pages", { "Marketing" } },
        { "/academia", { "Academia" } },
        { "/academia/agenda", { "Academia" } },
        { "/academias", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The shell is built without a parent, so the test owns it and deletes it at the end of
        // each turn.
        const std::unique_ptr<QWidget> frame(platformAdminModuleShell(QString::fromLatin1(c.path)));
        frame->show();
        ModuleSubNav* nav = frame->findChild<ModuleSubNav*>();
        ASSERT_NE(nav, nullptr);
        EXPECT_EQ(nav->selectedLabels(), c.selected);
        EXPECT_TRUE(shows(nav, "Admin da plataforma"));
        // The three entries are offered on every path, including the one that selects none.
        for (const char* label : { "Clínicas", "Marketing", "Academia" })
            EXPECT_NE(button(nav, QString::fromUtf8(label)), nullptr) << label;
        // The string_view makes this a comparison of text; two char pointers would compare
        // addresses. One picture is enough, so only the first path is drawn.
        if (c.path == std::string_view("/platform-admin")) {
            frame->resize(1024, 120);
            settleLayouts();
            grabToPng(frame.get(), "platform_admin_shell");
        }
    }
}
