// The settings page's rules without widgets: which tab an address shows, the address map, the units'
// switches and texts, the brand colour field, wristband templates, mentorship links, notification maps and
// the personalisation sections a save writes.

#include "core/routing/route_location.h"
#include "core/time/clinic_clock.h"
#include "features/settings/models/address_map.h"
#include "features/settings/models/brand_colors.h"
#include "features/settings/models/mentor_link_rules.h"
#include "features/settings/models/notification_categories.h"
#include "features/settings/models/personalization_rules.h"
#include "features/settings/models/settings_tab_routing.h"
#include "features/settings/models/unit_rules.h"
#include "features/settings/models/wristband_templates.h"
#include "features/settings/settings_tab_registry.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

QJsonObject settingsJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

QJsonValue settingsValue(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

// A user who sees every tab but the rollout and module-bound ones the map leaves out.
QJsonObject settingsUser(const char* modules)
{
    QJsonObject user = settingsJson(R"({"role": "owner", "feature_flags": {}})");
    if (modules)
        user.insert(QStringLiteral("modules"), settingsJson(modules));
    return user;
}

} // namespace

TEST(SettingsRouting, AliasesAndTheTabShown)
{
    const QList<VisibleSettingsGroup> all = visibleSettingsGroups(settingsUser(nullptr));
    const struct
    {
        const char* requested;
        const char* shown;
        const char* group;
    } cases[] = {
        { "geral", "geral", "conta" },
        { "planos", "planos-modelos", "servicos" },
        { "procedimentos-equipe", "profissionais", "equipe" },
        { "pulseiras", "impressoes", "conta" },
        { "notificacoes", "geral", "conta" },
        { "unidades", "unidades", "equipe" },
        { "assinatura-vinculos", "assinatura-vinculos", "assinatura" },
        // Not in the catalogue, or hidden behind a rollout flag: the first tab, address untouched.
        { "nao-existe", "geral", "conta" },
        { "convenios", "geral", "conta" },
        { "Planos", "geral", "conta" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        const QString shown = activeSettingsSlug(all, normalizeSettingsTab(QString::fromLatin1(c.requested)));
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(all.at(activeSettingsGroup(all, shown)).group.key, QString::fromLatin1(c.group));
    }
    EXPECT_TRUE(activeSettingsSlug({}, QStringLiteral("geral")).isEmpty());
    EXPECT_EQ(settingsTabPath(QStringLiteral("uso-de-ia")), u"/configuracoes?tab=uso-de-ia");
}

TEST(SettingsRouting, TheAddressValuesTabsAreGiven)
{
    const struct
    {
        const char* address;
        const char* tab;
        bool edit;
        const char* whatsapp;
    } cases[] = {
        { "/configuracoes", "geral", false, "instancias" },
        { "/configuracoes?tab=procedimentos&procedure=12&editar=1", "procedimentos", true, "instancias" },
        { "/configuracoes?tab=procedimentos&editar=true", "procedimentos", false, "instancias" },
        { "/configuracoes?tab=procedimentos&editar=01", "procedimentos", false, "instancias" },
        { "/configuracoes?tab=whatsapp&whatsapp_tab=templates", "whatsapp", false, "templates" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        RouteState state;
        state.location = RouteLocation::parse(QString::fromLatin1(c.address));
        const SettingsRouteInputs inputs = SettingsRouteInputs::fromRoute(state);
        EXPECT_EQ(inputs.tab, QString::fromLatin1(c.tab));
        EXPECT_EQ(inputs.edit, c.edit);
        EXPECT_EQ(inputs.whatsappSubTab(), QString::fromLatin1(c.whatsapp));
    }
}

TEST(SettingsRouting, AUserOfTheProceduresAloneSeesOneGroup)
{
    QJsonObject user = settingsUser(R"({"configuracoes": false, "agenda": true})");
    user.insert(QStringLiteral("role"), QStringLiteral("staff"));
    user.insert(QStringLiteral("permissions"), QJsonArray { QStringLiteral("settings.procedures.read") });
    const QList<VisibleSettingsGroup> groups = visibleSettingsGroups(user);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first().group.title, u"Serviços");
    EXPECT_EQ(groups.first().tabs.size(), 2);
    EXPECT_EQ(activeSettingsSlug(groups, QStringLiteral("geral")), u"procedimentos");
}

TEST(AddressMap, StoredShapesAndTheMapWritten)
{
    const struct
    {
        const char* name;
        const char* stored;
        AddressValues shown;
    } starts[] = {
        { "a map", R"({"cep": "01310-100", "street": "Av. Paulista", "number": 1000, "state": "SP"})",
            { "01310100", "Av. Paulista", "1000", "", "", "", "SP" } },
        { "one line of text", R"("  Rua A, 10 - Centro  ")", { "", "Rua A, 10 - Centro", "", "", "", "", "" } },
        { "a map holding only the line", R"({"full": "Rua B, 2"})", { "", "Rua B, 2", "", "", "", "", "" } },
        { "nothing", "null", {} },
        { "blank text", R"("   ")", {} },
    };
    for (const auto& c : starts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(addressValuesFromStored(settingsValue(c.stored)), c.shown);
    }

    const struct
    {
        const char* name;
        AddressValues typed;
        const char* map;
    } writes[] = {
        { "every part", { "01310-100", " Av. Paulista ", "1000", "", "Bela Vista", "São Paulo", "sp" },
            R"({"cep": "01310100", "street": "Av. Paulista", "number": "1000", "neighborhood": "Bela Vista",
                "city": "São Paulo", "state": "SP",
                "full": "Av. Paulista, 1000, Bela Vista, São Paulo - SP, CEP 01310-100"})" },
        { "the state alone", { "", "", "", "", "", "", "rj" }, R"({"state": "RJ", "full": "RJ"})" },
        { "the number alone", { "", "", "42", "", "", "", "" }, R"({"number": "42", "full": "42"})" },
        { "the city without a state", { "", "", "", "Sala 3", "", "Recife", "" },
            R"({"complement": "Sala 3", "city": "Recife", "full": "Sala 3, Recife"})" },
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(c.name);
        const std::optional<QJsonObject> map = buildAddressMap(c.typed);
        ASSERT_TRUE(map);
        EXPECT_EQ(*map, settingsJson(c.map));
    }
    EXPECT_FALSE(buildAddressMap({ " ", "", "  ", "", "", "", "" })) << "a blank block writes no address";

    // An edit rewrites only the parts changed: the CEP left alone keeps its stored form, a key the block does
    // not show stays, and the line follows the new parts.
    const QJsonValue stored = settingsValue(R"({"cep": "01310-100", "street": "Av. Paulista", "number": 1000,
        "state": "SP", "reference": "Portão azul"})");
    const AddressValues opened { "01310-100", "Av. Paulista", "1000", "", "", "", "SP" };
    AddressValues edited = opened;
    EXPECT_EQ(buildAddressMapOver(stored, opened, opened), stored.toObject()) << "untouched, it goes back as read";
    edited.complement = QStringLiteral("Sala 4");
    EXPECT_EQ(buildAddressMapOver(stored, opened, edited),
        settingsJson(R"({"cep": "01310-100", "street": "Av. Paulista", "number": 1000, "state": "SP",
            "reference": "Portão azul", "complement": "Sala 4",
            "full": "Av. Paulista, 1000, Sala 4, SP, CEP 01310-100"})"));
    edited.number.clear();
    EXPECT_FALSE(buildAddressMapOver(stored, opened, edited)->contains(u"number")) << "a part emptied is taken out";
    EXPECT_EQ(buildAddressMapOver(QJsonValue(QStringLiteral("Rua A")), {}, edited), buildAddressMap(edited))
        << "an address kept as text is written as a map";
}

TEST(UnitRules, SubtitleDeletionAndTheCnes)
{
    const struct
    {
        const char* unit;
        qsizetype count;
        const char* subtitle;
        bool deletableByOwner;
    } cases[] = {
        { R"({"document": "12345678000195", "is_default": true})", 2,
            "12.345.678/0001-95 · Unidade padrão · Pacientes vinculados", false },
        { R"({"is_active": false, "shares_patients": false})", 2, "Inativa · Pacientes só desta clínica", true },
        { R"({"is_default": "true", "is_active": null})", 2, "Pacientes vinculados", true },
        { R"({})", 1, "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        const QJsonObject unit = settingsJson(c.unit);
        EXPECT_EQ(unitSubtitle(unit, c.count), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(unitMayBeDeleted(unit, true, c.count), c.deletableByOwner);
        EXPECT_FALSE(unitMayBeDeleted(unit, false, c.count)) << "only the owner deletes";
    }
    EXPECT_EQ(unitNameOf({}), u"Unidade");
    EXPECT_EQ(activeUnitCount({ settingsJson(R"({"is_active": false})"), {}, settingsJson(R"({"is_active": 0})") }), 2);
    EXPECT_FALSE(unitCnesError(QString()));
    EXPECT_FALSE(unitCnesError(QStringLiteral(" 1234567 ")));
    EXPECT_EQ(unitCnesError(QStringLiteral("123456")), u"O CNES tem 7 dígitos");
}

TEST(UnitRules, DefaultAndActiveSwitches)
{
    const struct
    {
        const char* name;
        const char* unit;
        qsizetype activeUnits;
        bool defaultEnabled;
        bool activeEnabled;
    } cases[] = {
        { "the only active unit", R"({"is_default": false})", 1, true, false },
        { "the default unit", R"({"is_default": true})", 2, true, false },
        { "an inactive unit", R"({"is_active": false})", 2, false, true },
        { "one active unit of several", R"({})", 3, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UnitFlags flags = UnitFlags::of(settingsJson(c.unit));
        EXPECT_EQ(flags.defaultEnabled(), c.defaultEnabled);
        EXPECT_EQ(flags.activeEnabled(c.activeUnits), c.activeEnabled);
    }
    const UnitFlags inactive = UnitFlags::of(settingsJson(R"({"is_active": false})"));
    EXPECT_EQ(inactive.defaultSubtitle(), u"Ative a unidade antes de defini-la como padrão.");
    const UnitFlags activated = inactive.withActive(true);
    EXPECT_TRUE(activated.defaultEnabled());
    const UnitFlags madeDefault = activated.withDefault(true);
    EXPECT_TRUE(madeDefault.isDefault && madeDefault.active);
    EXPECT_FALSE(madeDefault.withActive(false).isDefault) << "inactive takes the default away";
    EXPECT_TRUE(inactive.withDefault(true).active) << "the default is active";
    EXPECT_EQ(UnitFlags::of(settingsJson(R"({"is_default": true})")).activeSubtitle(),
        u"Defina outra unidade como padrão antes de inativar esta.");

    const UnitFields typed { QStringLiteral("Filial"), QString(), QStringLiteral("(11) 3333-4444"), QString() };
    EXPECT_EQ(unitCreateBody(typed, false),
        settingsJson(R"({"name": "Filial", "document": null, "phone": "(11) 3333-4444"})"));
    EXPECT_EQ(unitCreateBody(typed, true),
        settingsJson(R"({"name": "Filial", "document": null, "phone": "(11) 3333-4444", "cnes": null})"));
    EXPECT_EQ(unitUpdateBody(typed, madeDefault, false),
        settingsJson(R"({"name": "Filial", "document": null, "phone": "(11) 3333-4444", "is_active": true,
                         "is_default": true})"));
    EXPECT_TRUE(unitDeleteNameMatches(QStringLiteral("  unidade jardins "), QStringLiteral("Unidade Jardins")));
    EXPECT_FALSE(unitDeleteNameMatches(QStringLiteral("Unidade"), QStringLiteral("Unidade Jardins")));
}

TEST(BrandColors, TheHexFieldChoosesOnlySixDigitsOrNothing)
{
    const struct
    {
        const char* typed;
        std::optional<BrandColor> chosen;
    } cases[] = {
        { "0F3B50", BrandColor(QStringLiteral("#0f3b50")) },
        { "0f3b5", std::nullopt },
        { "", BrandColor() },
        { "0f3b50a", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(brandColorFromHexField(QString::fromLatin1(c.typed)), c.chosen);
    }
    EXPECT_EQ(brandHexFieldText(QStringLiteral("#0F766E")), u"0F766E") << "capitals as stored";
    EXPECT_EQ(brandHexFieldText(std::nullopt), QString());
    EXPECT_TRUE(sameBrandColor(QStringLiteral("#0F3B50"), QStringLiteral("#0f3b50")));
    EXPECT_FALSE(sameBrandColor(std::nullopt, QStringLiteral("#0f3b50")));
    EXPECT_EQ(brandPalette().size(), 11);
}

TEST(WristbandTemplates, OnlyWristbandsByNameAndTheNewBody)
{
    const JsonList templates { settingsJson(R"({"id": 1, "name": "Bravo", "template_type": "wristband"})"),
        settingsJson(R"({"id": 2, "name": "alfa", "template_type": "wristband", "is_default": true})"),
        settingsJson(R"({"id": 3, "name": "Receita", "template_type": "document", "is_default": true})"),
        settingsJson(R"({"id": 4, "template_type": "wristband"})") };
    const JsonList bands = wristbandTemplatesOf(templates);
    ASSERT_EQ(bands.size(), 3);
    EXPECT_EQ(wristbandShownName(bands.at(0)), u"—");
    EXPECT_EQ(wristbandShownName(bands.at(1)), u"alfa");
    EXPECT_EQ(wristbandShownName(bands.at(2)), u"Bravo");
    EXPECT_TRUE(wristbandIsDefault(bands.at(1)));

    const QJsonObject first = newWristbandTemplateBody(QStringLiteral("  Pulseira  "), true);
    EXPECT_EQ(first.value(u"name").toString(), u"Pulseira");
    EXPECT_EQ(first.value(u"is_default"), true);
    EXPECT_EQ(first.value(u"options"), settingsJson(R"({"width_mm": 280, "height_mm": 25})"));
    EXPECT_EQ(newWristbandTemplateBody(QStringLiteral("Etiqueta"), false).value(u"is_default"), false);
    EXPECT_EQ(wristbandNameRequiredError(QStringLiteral("   ")), u"O nome da pulseira é obrigatório.");
    EXPECT_FALSE(wristbandNameRequiredError(QStringLiteral("x")));
}

TEST(MentorLinks, StatusLinesAndButtons)
{
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    const struct
    {
        const char* link;
        const char* badge;
        const char* line;
        bool deliverables;
        const char* revoke;
        bool review;
    } cases[] = {
        // 01:30 UTC on the 2nd is still the 1st on the clinic's clock.
        { R"({"status": "active", "status_label": "Ativo", "since": "2026-03-02T01:30:00Z"})", "Ativo",
            "Vinculado desde 01/03/2026", true, "Romper vínculo", false },
        { R"({"status": "pending_mentor", "requested_at": "2026-03-05"})", "pending_mentor", "Solicitado em 05/03/2026",
            true, "Cancelar pedido", false },
        { R"({"status": "pending_tenant"})", "pending_tenant", "Convite recebido. Revise e aceite.", false, "", true },
        { R"({"status": "revoked", "ended_at": "2026-04-10T12:00:00Z", "ended_by": "mentor"})", "revoked",
            "Rompido em 10/04/2026 pela mentoria", false, "", false },
        { R"({"status": "active", "since": "ontem"})", "active", "Vinculado desde —", true, "Romper vínculo", false },
        { R"({"status": "rejected"})", "rejected", "Recusado em —", false, "", false },
        { R"({"status": "paused", "code": {"name": "Turma", "code": "T1"}})", "paused", " · Turma (T1)", false, "",
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const MentorLinkView view = mentorLinkView(settingsJson(c.link), clock);
        EXPECT_EQ(view.badge, QString::fromUtf8(c.badge));
        EXPECT_EQ(view.line, QString::fromUtf8(c.line));
        EXPECT_EQ(view.deliverables, c.deliverables);
        EXPECT_EQ(view.revokeLabel, QString::fromUtf8(c.revoke));
        EXPECT_EQ(view.reviewInvitation, c.review);
    }
    EXPECT_EQ(mentorNameOf({}), u"a mentoria");

    const QJsonObject consent = settingsJson(R"({"scopes": [{"key": "a", "group": "Financeiro", "label": "Receita"},
        {"key": "b", "group": "Agenda", "label": "Consultas"}, {"key": "c", "group": "Financeiro", "label": "Custos"}]})");
    EXPECT_EQ(mentorScopeKeys(consent), (QStringList { "a", "b", "c" }));
    EXPECT_EQ(mentorTermsVersion(consent), QString());
    const QList<MentorScopeGroup> groups = mentorScopeGroups(consent);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0).labels, (QStringList { "Receita", "Custos" }));
    EXPECT_TRUE(mentorScopeKeys({}).isEmpty());
}

TEST(NotificationMaps, OnlyBooleansAndMissingMeansOn)
{
    const QJsonObject map = notificationBoolMap(settingsValue(R"({"stock": false, "task": "no", "extra": true})"));
    EXPECT_EQ(map, settingsJson(R"({"stock": false, "extra": true})"));
    EXPECT_FALSE(notificationCategoryOn(map, QStringLiteral("stock")));
    EXPECT_TRUE(notificationCategoryOn(map, QStringLiteral("task")));
    EXPECT_TRUE(notificationBoolMap(settingsValue(R"([true])")).isEmpty());
    // In the order shown, each behind its own icon.
    QStringList shown;
    for (const NotificationCategory& category : notificationCategories())
        shown << category.key + u':' + category.icon;
    EXPECT_EQ(shown,
        QStringList({ "appointment:event", "team_chat:forum", "whatsapp:chat", "financial:paid", "stock:inventory_2",
            "task:task_alt", "attention:campaign" }));
}

TEST(Personalization, ValuesReadAndTheSectionsASaveWrites)
{
    const struct
    {
        const char* record;
        const char* welcome;
        const char* zone;
    } cases[] = {
        { R"({"settings": {"timezone": "America/Manaus", "branding": {"welcome_message": "Olá"}}})", "Olá",
            "America/Manaus" },
        { R"({"settings": {"branding": []}})", "", "America/Sao_Paulo" },
        { R"({"settings": "x"})", "", "America/Sao_Paulo" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const PersonalizationValues values = personalizationValuesOf(settingsJson(c.record));
        EXPECT_EQ(values.welcomeMessage, QString::fromUtf8(c.welcome));
        EXPECT_EQ(values.timezone, QString::fromLatin1(c.zone));
    }
    const QJsonObject fresh = settingsJson(
        R"({"settings": {"brand_color": "#111111", "branding": {"welcome_message": "a", "accent": "sage"}}})");
    EXPECT_EQ(personalizationSections(
                  fresh, PersonalizationValues {}, QStringLiteral("  Bem-vindos  "), QStringLiteral("America/Recife")),
        settingsJson(R"({"timezone": "America/Recife", "branding": {"welcome_message": "Bem-vindos",
                         "accent": "sage"}})"));
    // What the tab opened with and the user left alone is not written: a zone never chosen stays unchosen.
    const PersonalizationValues opened { QStringLiteral("  a "), defaultClinicTimezone };
    EXPECT_EQ(personalizationSections(fresh, opened, QStringLiteral("  a "), defaultClinicTimezone), QJsonObject());
    EXPECT_EQ(personalizationSections(fresh, opened, QStringLiteral("  a "), QStringLiteral("America/Recife")),
        settingsJson(R"({"timezone": "America/Recife"})"));
}
