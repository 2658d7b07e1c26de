// The development service's settings routes, read through the client: every answer has the shape the
// endpoints expect and the demo clinic is there.

#include "core/api/ai_settings/ai_settings_api.h"
#include "core/api/auth/auth_api.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/insurer_settings/insurer_settings_api.h"
#include "core/api/integration/integration_api.h"
#include "core/api/print_settings/print_settings_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/room/room_api.h"
#include "core/api/sidebar/sidebar_api.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using SettingsRoutesTest = DemoClinicTest;

// Keeps the order of the answer, so comparing the result with a fixed list checks the order as
// well as the names. A record without a text name adds an empty string instead of being skipped,
// so the comparison fails on it.
QStringList settingsRecordNames(const JsonList& records)
{
    QStringList names;
    for (const QJsonObject& record : records)
        names.append(record.value("name").toString());
    return names;
}

} // namespace

// The calls share the service's state and some of them write, so their order matters: the full
// counts of procedures and professionals come before the calls that copy or deactivate a record.
TEST_F(SettingsRoutesTest, CatalogueRoomsAndInsurers)
{
    EXPECT_EQ(waitForTask(api().procedureCatalog().getProcedures()).size(), 12);
    // The null string means no search, so only the active flag narrows the list: 12 procedures
    // without it and 11 with it leave one inactive.
    EXPECT_EQ(waitForTask(api().procedureCatalog().getProcedures(QString(), true)).size(), 11);
    EXPECT_EQ(settingsRecordNames(waitForTask(api().procedureCatalog().getProcedures("limpeza"))),
        (QStringList { "Limpeza (profilaxia)", "Limpeza de pele" }));
    EXPECT_EQ(waitForTask(api().procedureCatalog().duplicateProcedure("101")).value("name").toString(),
        QStringLiteral("Consulta de avaliação (cópia)"));
    EXPECT_EQ(
        waitForTask(api().procedureCatalog().getProcedureComposition("102")).value("supplies").toArray().size(), 2);
    EXPECT_EQ(waitForTask(api().procedureCatalog().getProcedureConcierge("101")).size(), 4);
    EXPECT_FALSE(waitForTask(api().procedureCatalog().getProcedureCategories()).isEmpty());
    EXPECT_TRUE(waitForTask(api().procedureCatalog().getPricingConfig()).contains("structural_cost_per_minute"));

    EXPECT_EQ(waitForTask(api().rooms().getRooms(true)).size(), 4);
    EXPECT_EQ(waitForTask(api().rooms().getRooms()).size(), 5);
    EXPECT_EQ(waitForTask(api().rooms().getAgendaProfessionals(true)).size(), 4);
    const AgendaProfessionalsHistory history = waitForTask(api().rooms().getAgendaProfessionalsWithHistory());
    EXPECT_EQ(history.professionals.size(), 5);
    // ASSERT rather than EXPECT, because the optional is dereferenced just below and the test has
    // to stop here if it is empty.
    ASSERT_TRUE(history.withHours.has_value());
    EXPECT_EQ(history.withHours->size(), 2) << "the names with work intervals";
    EXPECT_TRUE(waitForTask(api().rooms().deleteAgendaProfessional("304")).value("deactivated").toBool());
    EXPECT_TRUE(waitForTask(api().rooms().getTelemedicineSettings()).value("consent_required").toBool());

    EXPECT_EQ(waitForTask(api().insurerSettings().getHealthInsurers()).size(), 5) << "of the three kinds";
    waitForTask(api().insurerSettings().saveHealthInsurerPrice("403", "101", { { "price_cents", 8000 } }));
    const JsonList rows = waitForTask(api().insurerSettings().getHealthInsurerPrices("403"));
    // The expected size is read from the store, not written as 12, so it stays right whatever the
    // duplicate call above added.
    EXPECT_EQ(rows.size(), devService().store().all("procedures").size()) << "one row per service of the clinic";
    int priced = 0;
    for (const QJsonObject& row : rows) {
        // A missing or null price is not an object, so services without a price for this insurer
        // are passed over.
        if (!row.value(u"price").isObject())
            continue;
        ++priced;
        EXPECT_EQ(row.value(u"procedure_id").toString(), u"101");
        EXPECT_EQ(row.value(u"price").toObject().value(u"price_cents").toInteger(), 8000);
    }
    // Needed because the checks inside the loop never run when no row has a price. One priced row,
    // that of procedure 101, also shows that the save touched no other service.
    EXPECT_EQ(priced, 1);
}

TEST_F(SettingsRoutesTest, DocumentsIntegrationsAiAndNavigation)
{
    EXPECT_EQ(waitForTask(api().printSettings().getPrintTemplates()).size(), 5);
    // One default per clinic: a new default takes the flag from the old one.
    waitForTask(api().printSettings().updatePrintTemplate("504", { { "is_default", true } }));
    // Collects the ids of all default templates instead of looking at 504 alone, so an old default
    // that kept its flag would show up as a second entry. Going through QVariant gives the id as
    // text whether it arrives as a number or a string.
    QStringList defaults;
    for (const QJsonObject& printTemplate : waitForTask(api().printSettings().getPrintTemplates())) {
        if (printTemplate.value("is_default").toBool())
            defaults.append(printTemplate.value("id").toVariant().toString());
    }
    EXPECT_EQ(defaults, QStringList { "504" });
    EXPECT_TRUE(waitForTask(api().printSettings().getPrintTemplatePreviewPdf("501")).startsWith("%PDF-"));
    EXPECT_EQ(waitForTask(api().printSettings().getMedicalRecordTags("exame")).size(), 3);
    EXPECT_FALSE(waitForTask(api().printSettings().getContractMessageSettings()).isEmpty());

    EXPECT_FALSE(waitForTask(api().integrations().createApiKey("Teste")).value("plain_key").toString().isEmpty());
    EXPECT_FALSE(waitForTask(api().integrations().getWebhookEvents()).isEmpty());
    EXPECT_FALSE(waitForTask(api().integrations().newDeviceConnectorCode("921")).isEmpty());
    // The demo clinic has four connectors: one online, one offline, one never seen and one switched off.
    EXPECT_EQ(waitForTask(api().integrations().getDeviceConnectors()).value("connectors").toArray().size(), 4);

    // A missing key also fails isObject(), so this checks both that the settings are there and
    // what type they have.
    EXPECT_TRUE(waitForTask(api().aiSettings().getPrescriptionAssistant()).value("settings").isObject());
    const QJsonObject report
        = waitForTask(api().aiSettings().getAiUsageReport(QDate(2026, 3, 1), QDate(2026, 3, 31), "2001"));
    EXPECT_EQ(report.value("entries").toArray().size(), 1);

    EXPECT_EQ(waitForTask(api().sidebar().getQuickSlots()), (QuickSlotList { "/agenda", "/pacientes", std::nullopt }));
    waitForTask(api().sidebar().updateQuickSlots({ std::nullopt, "/financeiro", std::nullopt }));
    // The update replaces the whole list, not just the filled slots: "/agenda" is gone from the
    // first slot, "/financeiro" takes the place of "/pacientes" in the second, and the third stays
    // empty.
    EXPECT_EQ(
        waitForTask(api().sidebar().getQuickSlots()), (QuickSlotList { std::nullopt, "/financeiro", std::nullopt }));
    // Checks the answer to the update itself, without a second read.
    EXPECT_EQ(waitForTask(api().sidebar().updateSidebarPreferences({ "agenda" }, {})).value("items").toArray(),
        QJsonArray { "agenda" });
}
