// The development service's WhatsApp routes through the client: tokens stored and never sent back, the QR
// pairing that completes after a few status reads, the official validation, the teams with their members and
// the dispatch routes merged one at a time, and the demo's failure switches.

#include "core/api/request_failure.h"
#include "core/api/whatsapp/whatsapp_api.h"

#include "dev_context.h"
#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Exercises the messaging routes of the demo service: number settings, pairing, teams and dispatch
// routes. What the client may see is read through its API, while secrets and side effects on other
// records are checked directly in the service's store. Pairing is a small state machine moved on
// by the status reads themselves, so the number and order of calls matter there. Failure switches
// are records in the same store and are set at the end of a test.
class WhatsAppRoutesTest : public DemoClinicTest
{
protected:
    // Looks up by id, despite the name, and reads the whole list again on each call, so it shows
    // the state after the latest write. An id not in the list gives an empty object, on which
    // flags read as false and keys as absent.
    QJsonObject instanceNamed(const QString& id)
    {
        for (const QJsonObject& instance : waitForTask(api().whatsApp().getWhatsAppInstances())) {
            if (instance.value(u"id") == id)
                return instance;
        }
        return {};
    }

    void demoSwitch(const char* key, bool on)
    {
        devService().store().update(
            QStringLiteral("whatsapp_demo_settings"), QStringLiteral("1"), { { QString::fromLatin1(key), on } });
    }
};

} // namespace

TEST_F(WhatsAppRoutesTest, TokensAreStoredButNeverSentBack)
{
    const QJsonObject context = waitForTask(api().whatsApp().getWhatsAppInstancesContext());
    EXPECT_EQ(context.value(u"unit").toObject().value(u"name"), "Unidade Centro");
    const QJsonObject meta = instanceNamed("w3");
    EXPECT_FALSE(meta.contains(u"meta_access_token"));
    // In place of the token the client gets a flag saying that one is stored. It also shows that
    // w3 was found, as an empty object would give false.
    EXPECT_TRUE(meta.value(u"meta_has_token").toBool());
    EXPECT_EQ(meta.value(u"meta_webhook_url"), "https://webhooks.oravela.dev/whatsapp/meta/w3");
    EXPECT_EQ(instanceNamed("w2").value(u"units").toArray().at(1).toObject().value(u"name"), "Unidade Jardins");
    EXPECT_TRUE(instanceNamed("w4").value(u"suri_has_token").toBool());

    waitForTask(
        api().whatsApp().updateWhatsAppInstance("w3", { { "meta_access_token", "" }, { "name", "Comercial" } }));
    // Read from the store, because the routes do not return the token. The same update does change
    // the name, so an empty token means "leave as is", not "clear".
    EXPECT_EQ(
        devService().store().find("whatsapp_instances", "w3")->value("meta_access_token"), "demo-meta-token-nao-exibir")
        << "an empty token keeps the stored one";
    waitForTask(api().whatsApp().updateWhatsAppInstance("w3", { { "meta_access_token", "novo" } }));
    EXPECT_EQ(devService().store().find("whatsapp_instances", "w3")->value("meta_access_token"), "novo");

    const QJsonObject created = waitForTask(api().whatsApp().createWhatsAppInstance(
        { { "name", "Novo" }, { "provider", "evolution" }, { "unit_ids", QJsonArray { "10" } } }));
    // The new number gets the id after w4 and starts disconnected, as it has not been paired yet.
    EXPECT_EQ(created.value(u"instance").toObject().value(u"id"), "w5");
    EXPECT_EQ(created.value(u"instance").toObject().value(u"status"), "disconnected");
}

TEST_F(WhatsAppRoutesTest, APairingConnectsAfterAFewStatusReads)
{
    const QJsonObject first = waitForTask(api().whatsApp().connectWhatsAppInstance("w2"));
    EXPECT_FALSE(first.value(u"connected").toBool());
    // The code comes as a data URI, so the image travels inside the answer.
    EXPECT_TRUE(first.value(u"qr_code").toString().startsWith(u"data:image/png;base64,"));
    // The true asks for a fresh code while the pairing is still open; it must differ from the
    // first one.
    const QJsonObject renewed = waitForTask(api().whatsApp().connectWhatsAppInstance("w2", true));
    EXPECT_NE(renewed.value(u"qr_code"), first.value(u"qr_code"));
    // Reads 1 and 2 still answer not connected and read 3 completes the pairing. An extra status
    // read before the loop would shift that count.
    for (int read = 1; read <= 3; ++read) {
        const QJsonObject status = waitForTask(api().whatsApp().getWhatsAppConnectionStatus("w2"));
        EXPECT_EQ(status.value(u"connected").toBool(), read == 3) << read;
        EXPECT_EQ(status.value(u"instance").toObject().value(u"id"), "w2");
    }
    EXPECT_FALSE(instanceNamed("w2").value(u"delivery_failing").toBool());
    // Connecting a number that is already paired answers connected at once, with no new round of
    // reads.
    EXPECT_TRUE(waitForTask(api().whatsApp().connectWhatsAppInstance("w2")).value(u"connected").toBool());
    waitForTask(api().whatsApp().disconnectWhatsAppInstance("w2"));
    EXPECT_EQ(instanceNamed("w2").value(u"status"), "disconnected");
    EXPECT_TRUE(waitForTask(api().whatsApp().connectWhatsAppInstance("w4")).value(u"connected").toBool())
        << "an official number with its credentials is validated";

    demoSwitch("evolution_configured", false);
    EXPECT_FALSE(waitForTask(api().whatsApp().getWhatsAppEvolutionConfigured()));
}

TEST_F(WhatsAppRoutesTest, TeamsAndRoutesAsTheSectionsReadThem)
{
    const QJsonObject teams = waitForTask(api().whatsApp().getWhatsAppTeams());
    EXPECT_EQ(teams.value(u"my_team_id"), "tm1");
    const QJsonObject reception = teams.value(u"teams").toArray().first().toObject();
    EXPECT_EQ(reception.value(u"members").toArray().at(1).toObject().value(u"name"), "Bruno Costa");
    // Making tm2 the default must take the mark away from tm1, which the request does not mention;
    // hence the look into the store.
    waitForTask(api().whatsApp().saveWhatsAppTeam("tm2", { { "name", "Comercial" }, { "is_default", true } }));
    EXPECT_FALSE(devService().store().find("whatsapp_teams", "tm1")->value("is_default").toBool())
        << "one team receives new conversations";

    const QJsonObject routes = waitForTask(api().whatsApp().getWhatsAppDispatchRoutes());
    EXPECT_EQ(routes.value(u"purposes").toArray().size(), 6);
    EXPECT_EQ(routes.value(u"routes").toObject().value(u"default"), "w1");
    // A null removes the agenda entry from the stored routes. Keys that are not sent are left
    // alone, so financeiro comes back as w2 although the request does not name it.
    const QHash<QString, QString> merged
        = waitForTask(api().whatsApp().updateWhatsAppDispatchRoutes({ { "agenda", QJsonValue::Null } }));
    EXPECT_FALSE(merged.contains("agenda")) << "the route follows the default again";
    EXPECT_EQ(merged.value("financeiro"), "w2") << "the other routes are answered as stored";

    // Set after the successful merge, since a save like the one above throws from here on. The
    // read failure has its own switch.
    demoSwitch("fail_dispatch_save", true);
    EXPECT_THROW(waitForTask(api().whatsApp().updateWhatsAppDispatchRoutes({ { "agenda", "w1" } })), RequestFailure);
    demoSwitch("fail_instances_read", true);
    EXPECT_THROW(waitForTask(api().whatsApp().getWhatsAppInstancesContext()), RequestFailure);
}
