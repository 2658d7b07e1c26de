// The clinic's "made with" line switch: what it reads, who may switch it, and a save the service refuses.

#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/fields/app_switch.h"
#include "features/reminders/widgets/powered_by_switch.h"

#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>

using namespace oravela;
using namespace oravela::tests;

namespace {

class PoweredBySwitchTest : public ScreenTest
{
protected:
    PoweredBySwitch* open(const QJsonValue& organization)
    {
        session();
        service().replace("GET", "/v1/settings/organization",
            organization.isUndefined() ? FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500)
                                       : FakeAnswer::json(QJsonObject { { "organization", organization } }));
        const size_t reads = service().requestsTo("GET", "/v1/settings/organization").size();
        auto* control = show(new PoweredBySwitch);
        waitUntil([&] { return service().requestsTo("GET", "/v1/settings/organization").size() > reads; });
        // Shown once the answer landed; a failed read never shows it, so that case only lets the answer land.
        waitUntil([control] { return control->isShown(); },
            std::chrono::milliseconds(organization.isUndefined() ? 200 : 5000));
        return control;
    }
};

} // namespace

TEST_F(PoweredBySwitchTest, ShowsTheStoredValueOnlyOnceItWasRead)
{
    const struct
    {
        const char* name;
        QJsonValue organization;
        bool shown;
        bool on;
    } cases[] = {
        { "on", QJsonObject { { "settings", QJsonObject { { "powered_by_badge", true } } } }, true, true },
        { "not a boolean", QJsonObject { { "settings", QJsonObject { { "powered_by_badge", "true" } } } }, true,
            false },
        { "no setting", QJsonObject { { "settings", QJsonObject() } }, true, false },
        { "no organization", QJsonValue(QJsonValue::Null), true, false },
        { "failed read", QJsonValue(QJsonValue::Undefined), false, false },
    };
    for (const auto& c : cases) {
        PoweredBySwitch* control = open(c.organization);
        EXPECT_EQ(control->isShown(), c.shown) << c.name;
        EXPECT_EQ(control->toggle()->isChecked(), c.on) << c.name;
        if (c.shown) {
            EXPECT_TRUE(control->findChild<AppSurfaceCard*>()) << c.name << ": the switch stands on a card";
        }
    }
}

TEST_F(PoweredBySwitchTest, AFailedSaveSwitchesBackAndSaysWhy)
{
    PoweredBySwitch* control = open(QJsonObject { { "settings", QJsonObject() } });
    service().replace(
        "PUT", "/v1/settings/organization", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    control->toggle()->click();
    EXPECT_TRUE(control->toggle()->isChecked()) << "shown at once";
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().last().startsWith(u"Não foi possível salvar o selo")) << notices().last().toStdString();
    EXPECT_FALSE(control->toggle()->isChecked());
    const auto puts = service().requestsTo("PUT", "/v1/settings/organization");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(
        puts.front().json().toObject().value(u"settings").toObject(), (QJsonObject { { "powered_by_badge", true } }));
}

TEST_F(PoweredBySwitchTest, OnlyWhoMayEditTheSettingsCanSwitchIt)
{
    PoweredBySwitch* control = open(QJsonObject { { "settings", QJsonObject { { "powered_by_badge", true } } } });
    EXPECT_TRUE(control->toggle()->isEnabled());
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "agenda.view" } } });
    EXPECT_FALSE(control->toggle()->isEnabled());
    EXPECT_TRUE(
        shows(control, QStringLiteral("Quem muda é o dono da clínica ou quem tem permissão de editar Configurações.")));
}
