// The clinic and unit switcher: choosing where the user already works asks the service nothing.

#include "features/auth/auth_screen_fixture.h"
#include "features/home/shell_unit_switcher.h"

#include <QJsonArray>
#include <QMenu>
#include <QTimer>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Opens the switcher's menu as a click does and chooses `entry` in it.
void choose(ShellUnitSwitcher* switcher, const QString& entry)
{
    bool found = false;
    QTimer::singleShot(0, switcher, [switcher, entry, &found] {
        QMenu* menu = switcher->menu();
        for (QAction* action : menu->actions()) {
            if (action->text() == entry) {
                found = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        menu->close();
    });
    QTest::mouseClick(switcher, Qt::LeftButton);
    EXPECT_TRUE(found) << "no entry " << entry.toStdString();
}

} // namespace

TEST_F(AuthScreenTest, ChoosingTheCurrentClinicOrUnitSendsNothing)
{
    QJsonObject user = sampleUser(1, 10, "Ana");
    user.insert("units",
        QJsonArray { QJsonObject { { "id", 10 }, { "name", "Unidade Centro" } },
            QJsonObject { { "id", 11 }, { "name", "Unidade Norte" } } });
    user.insert("can_use_all_units_scope", true);
    seedSession("T1", "1", QStringLiteral("10"));
    answerMe(user);
    answerTenants(2);
    service().on("POST", "/v1/units/switch", FakeAnswer::json(QJsonObject { { "user", user } }));
    service().on("POST", "/v1/auth/tenants/2/switch", FakeAnswer::empty(204));
    ASSERT_TRUE(auth().isAuthenticated());

    QWidget window;
    auto* switcher = new ShellUnitSwitcher(ShellUnitSwitcher::Form::compact, &window);
    window.resize(400, 80);
    showScreen(window);
    window.resize(400, 80);

    const struct
    {
        const char* entry;
        const char* method;
        const char* path;
        size_t sent;
    } cases[] = {
        { "Clínica 1", "POST", "/v1/auth/tenants/1/switch", 0 },
        { "Unidade Centro", "POST", "/v1/units/switch", 0 },
        { "Unidade Norte", "POST", "/v1/units/switch", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        service().clearRequests();
        choose(switcher, QString::fromUtf8(c.entry));
        QTest::qWait(100);
        EXPECT_TRUE(waitUntil([&] { return switcher->isEnabled(); }));
        EXPECT_EQ(service().requestsTo(c.method, c.path).size(), c.sent);
    }
}
