// The dashboard's rules without widgets: the catalogue and what it offers, the layout's order and blocks,
// the chart helpers, the appointments card's words, the first steps, the tips and the shortcuts.

#include "features/dashboard/models/dashboard_alert_catalog.h"
#include "features/dashboard/models/dashboard_card_id.h"
#include "features/dashboard/models/dashboard_chart_definition.h"
#include "features/dashboard/models/dashboard_layout.h"
#include "features/dashboard/models/dashboard_overview_rules.h"
#include "features/dashboard/models/quick_access_catalog.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Checks the dashboard's plain functions by giving them small literal inputs and comparing the
// ids, Portuguese texts, routes and icon names they return. Overviews, users and stored layouts
// are written as JSON text and parsed here, and card lists are written as space-separated ids and
// split by the helper below, so an expected order can be read straight off the literal. Text that
// does not parse becomes an empty object without any error, so a typo in a literal behaves like an
// answer with no keys. The days the rules depend on are passed in as fixed dates, and the tests
// share no state, so they can run in any order.
QJsonObject dashboardRulesJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// Empty parts are skipped, so a doubled or trailing space where two literals are joined adds no
// empty id. The ids are plain ASCII, which is why Latin-1 is enough.
QStringList dashboardRulesIds(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

TEST(DashboardCatalogue, OffersCardsByTheOverviewTheFinalStretchAndTheUsersCardMap)
{
    // The key is present but null, and that must count as absent: kpi_open_tasks is not in the
    // list expected below.
    const QJsonObject bare = dashboardRulesJson(R"({"open_tasks_count": null})");
    // These six cards need nothing from the overview. The false is what keeps plans_final_stretch
    // out, and std::nullopt means no user, so no card map narrows the list.
    EXPECT_EQ(availableDashboardCards(bare, false, std::nullopt),
        dashboardRulesIds("kpi_active_patients kpi_appointments_today kpi_new_patients_month appointments_today alerts "
                          "quick_access"));
    // An object is enough to offer the commercial card, even an empty one, while a chart needs at
    // least one entry: the appointments list with one item brings its chart, and the empty
    // financial list brings none.
    const QJsonObject full = dashboardRulesJson(R"({"open_tasks_count": 2, "commercial": {},
        "charts": {"appointments_last_14_days": [{"count": 1}], "financial_last_6_months": []}})");
    EXPECT_EQ(availableDashboardCards(full, true, std::nullopt),
        dashboardRulesIds("kpi_active_patients kpi_appointments_today kpi_new_patients_month kpi_open_tasks "
                          "kpi_commercial appointments_today alerts plans_final_stretch quick_access "
                          "chart_appointments_14d"));
    // A card map lets through only what it sets to true; a missing key is off.
    const QJsonObject user = dashboardRulesJson(R"({"dashboard_cards": {"alerts": false, "quick_access": true}})");
    // The same bare overview gave six cards without a user, so the five missing here are dropped
    // by the map alone: alerts by its false, the other four because the map does not name them.
    EXPECT_EQ(availableDashboardCards(bare, false, user), QStringList { "quick_access" });
}

TEST(DashboardCatalogue, KeyFiguresAndTheCommercialCard)
{
    // A count missing from the overview reads as 0, not as an empty text.
    EXPECT_EQ(dashboardKpiValue(QJsonObject {}, QStringLiteral("active_patients_count")), u"0");
    EXPECT_EQ(dashboardKpiRoute(QStringLiteral("kpi_appointments_today"), QDate(2026, 12, 16)),
        u"/agenda?date=2026-12-16&view=day");
    // An id outside the catalogue is its own label, so a card nobody has named still shows some
    // text.
    EXPECT_EQ(DashboardCardId::labelFor(QStringLiteral("something_else")), u"something_else");
    // Each figure wears its own mark: today's page, a task done, a handshake for the leads.
    const std::pair<const char*, const char*> icons[] = { { "kpi_active_patients", "people" },
        { "kpi_appointments_today", "calendar_today" }, { "kpi_new_patients_month", "person_add_alt" },
        { "kpi_open_tasks", "task_alt" }, { "kpi_open_leads", "handshake" }, { "kpi_pending_signatures", "draw" },
        { "kpi_pending_financial", "payments" }, { "kpi_low_stock", "inventory_2" } };
    for (const auto& [id, icon] : icons)
        EXPECT_EQ(dashboardKpiDefinition(QString::fromLatin1(id))->iconName, QString::fromLatin1(icon)) << id;
    struct Case
    {
        const char* commercial;
        const char* value;
        const char* subtitle;
    };
    const Case cases[] = {
        { R"({"open_quotes_count": 3, "open_quotes_value_cents": 125000, "plans_ending_this_month_count": 1})",
            "3 em aberto", "R$\u00a01.250,00 orçados · 1 plano termina no mês" },
        { R"({})", "0 em aberto", "**** orçados · 0 planos terminam no mês" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commercial);
        const QJsonObject commercial = dashboardRulesJson(c.commercial);
        EXPECT_EQ(commercialValue(commercial), QString::fromUtf8(c.value));
        // Non-breaking spaces are turned into plain ones on both sides, so the check is about the
        // words and the amount, not about which kind of space the currency format puts after R$.
        EXPECT_EQ(commercialSubtitle(commercial).replace(QChar(0x00A0), QLatin1Char(' ')),
            QString::fromUtf8(c.subtitle).replace(QChar(0x00A0), QLatin1Char(' ')));
    }
}

TEST(DashboardLayoutRules, MergesStoredOrdersAndKeepsOnlyKnownIds)
{
    // Only two ids are stored, and the other fifteen are placed after their nearest stored
    // predecessor in the default order. The plans card, the shortcuts and the charts follow
    // alerts, while the other key figures and appointments_today follow kpi_active_patients, so
    // the whole first stretch of the default order ends up behind the second.
    const QStringList merged
        = DashboardLayout::mergeOrder(dashboardRulesIds("alerts kpi_active_patients"), DashboardCardId::defaultOrder());
    EXPECT_EQ(merged,
        dashboardRulesIds("alerts plans_final_stretch quick_access chart_appointments_14d chart_new_patients_6m "
                          "chart_appointments_status_7d chart_financial_6m kpi_active_patients "
                          "kpi_appointments_today kpi_new_patients_month kpi_open_tasks kpi_open_leads "
                          "kpi_pending_signatures kpi_pending_financial kpi_low_stock kpi_commercial "
                          "appointments_today"));
    const DashboardLayoutState state = DashboardLayout::apply(DashboardLayoutState::initial(),
        dashboardRulesJson(
            R"({"order": ["x", "appointments_upcoming", "alerts"], "hidden": ["appointments_upcoming", "y"],
            "profile_has_default": true})"),
        std::nullopt);
    // The unknown "x" takes no place and every catalogue card is present once, however short the
    // stored order was.
    EXPECT_EQ(state.order.size(), 17);
    // Cards the stored order lacks follow their nearest predecessor in the catalogue.
    EXPECT_EQ(state.order.mid(8, 4), dashboardRulesIds("kpi_commercial appointments_today alerts plans_final_stretch"));
    // The unknown "y" is dropped from the hidden set, just as unknown ids are dropped from the
    // order.
    EXPECT_EQ(state.hidden, QSet<QString> { "appointments_upcoming" });
    // The stored answer names no source, and the state then reads "default".
    EXPECT_EQ(state.source, u"default");
    EXPECT_TRUE(state.profileHasDefault);
    // Once the profile has a default it keeps it, whatever a later answer says.
    EXPECT_TRUE(DashboardLayout::apply(state, dashboardRulesJson(R"({"profile_has_default": false})"), std::nullopt)
                    .profileHasDefault);
}

TEST(DashboardLayoutRules, GroupsVisibleCardsIntoBlocks)
{
    struct Case
    {
        const char* visible;
        QList<QStringList> blocks;
    };
    // Only neighbours are grouped. Key figures next to each other form one block of any length,
    // but the alerts card between two of them splits them into two blocks. Alerts and today's
    // appointments pair up in either order, unless another card stands between them. Charts go two
    // to a block, so the third of three stands alone.
    const Case cases[] = {
        { "kpi_active_patients alerts kpi_low_stock",
            { { "kpi_active_patients" }, { "alerts" }, { "kpi_low_stock" } } },
        { "alerts appointments_today", { { "alerts", "appointments_today" } } },
        { "alerts quick_access appointments_today", { { "alerts" }, { "quick_access" }, { "appointments_today" } } },
        { "chart_appointments_14d chart_new_patients_6m chart_financial_6m",
            { { "chart_appointments_14d", "chart_new_patients_6m" }, { "chart_financial_6m" } } },
        { "kpi_active_patients kpi_open_tasks kpi_low_stock kpi_commercial kpi_open_leads",
            { { "kpi_active_patients", "kpi_open_tasks", "kpi_low_stock", "kpi_commercial", "kpi_open_leads" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visible);
        EXPECT_EQ(DashboardLayout::collapseToBlocks(dashboardRulesIds(c.visible)), c.blocks);
    }
    // The key is built from the ids of the cards inside, so a block whose cards change gets
    // another key.
    EXPECT_EQ(DashboardLayout::blockKey({ "appointments_today", "alerts" }), u"block_appointments_today_alerts");
}

TEST(DashboardLayoutRules, ReorderingBlocksKeepsHiddenAndAbsentCardsAfterTheVisibleOnes)
{
    DashboardLayoutState state;
    // Two of these cards are not on screen, for different reasons: kpi_low_stock is hidden by the
    // user, and chart_financial_6m is simply missing from the blocks below. Neither may be lost
    // when the visible cards are moved.
    state.order = dashboardRulesIds("alerts quick_access kpi_low_stock appointments_today chart_financial_6m");
    state.hidden = { "kpi_low_stock" };
    // [alerts] [quick_access] [appointments_today] with the financial chart not offered: the last goes first.
    const QList<QStringList> blocks { { "alerts" }, { "quick_access" }, { "appointments_today" } };
    // Block 2 moves to position 0, and the blocks come back flattened into one list of card ids.
    const QStringList visible = DashboardLayout::reorderedBlocks(2, 0, blocks);
    EXPECT_EQ(visible, dashboardRulesIds("appointments_today alerts quick_access"));
    // The visible cards take the front in their new order, and the rest follow in the order they
    // had in the state. Both cards off screen therefore stay stored and have a place when they are
    // shown again.
    EXPECT_EQ(DashboardLayout::orderFromVisible(state, visible),
        dashboardRulesIds("appointments_today alerts quick_access kpi_low_stock chart_financial_6m"));
    // Moving a block forward counts the target before the block is taken out.
    const QList<QStringList> four { { "a" }, { "b" }, { "c" }, { "d" } };
    // Target 3 means "before d" as the list stands now. Taking out "a" shifts the others down by
    // one, so it goes in at index 2 and gives b c a d. Used without that shift, 3 would put it
    // after d.
    EXPECT_EQ(DashboardLayout::reorderedBlocks(0, 3, four), dashboardRulesIds("b c a d"));
}

TEST(DashboardChartRules, MonthsRangesLabelsAxisAndShares)
{
    // The last day comes from the calendar, so February of a leap year ends on the 29th.
    EXPECT_EQ(dashboardMonthRange(QStringLiteral("2024-02")), std::pair(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    EXPECT_EQ(dashboardMonthRange(QStringLiteral("2025-12")), std::pair(QDate(2025, 12, 1), QDate(2025, 12, 31)));
    // The month must be a real one written as four digits, a dash and two digits. Month 13, a bare
    // year, a full date and an empty text all give no range.
    for (const char* bad : { "2025-13", "2025", "2025-1-1", "" })
        EXPECT_FALSE(dashboardMonthRange(QString::fromLatin1(bad))) << bad;
    // Today is one of the seven days, so the range begins six days back: the 9th to the 15th.
    EXPECT_EQ(dashboardLastDays(7, QDate(2025, 3, 15)), std::pair(QDate(2025, 3, 9), QDate(2025, 3, 15)));
    // The two-digit year appears when the ends fall in different years. Within one year, as in the
    // next check, day and month are enough.
    EXPECT_EQ(dashboardRangeLabel(QDate(2024, 12, 20), QDate(2025, 1, 10)), QString::fromUtf8("20/12/24 – 10/01/25"));
    EXPECT_EQ(dashboardRangeLabel(QDate(2025, 2, 3), QDate(2025, 2, 17)), QString::fromUtf8("03/02 – 17/02"));
    struct Case
    {
        double reais;
        const char* text;
    };
    // Amounts under a thousand are written whole, thousands are rounded to a whole "mil", and
    // millions keep one decimal unless it is zero. The unit is chosen before rounding: 999600 is
    // still below a million, so its 999,6 thousands become "1.000 mil" and not "1 mi". 1250000 is
    // 1,25 million and rounds up to 1,3.
    const Case axis[] = { { 0, "R$\u00a00" }, { 750, "R$\u00a0750" }, { 1000, "R$ 1 mil" }, { 12345, "R$ 12 mil" },
        { 999600, "R$ 1.000 mil" }, { 1000000, "R$ 1 mi" }, { 1250000, "R$ 1,3 mi" }, { 1500000, "R$ 1,5 mi" } };
    for (const Case& c : axis)
        EXPECT_EQ(formatFinancialAxis(c.reais), QString::fromUtf8(c.text)) << c.reais;
    EXPECT_EQ(dashboardPercentOf(1, 3), 33);
    // One in eight is 12.5 percent, and the half rounds up to 13.
    EXPECT_EQ(dashboardPercentOf(1, 8), 13);
    // A total of zero gives 0 percent instead of a division by zero, as for a chart whose counts
    // are all zero.
    EXPECT_EQ(dashboardPercentOf(0, 0), 0);
}

TEST(DashboardChartRules, TapsLeadToFilteredPagesWithEncodedValues)
{
    EXPECT_EQ(
        appointmentsBarRoute(dashboardRulesJson(R"({"date": "2025-03-14"})")), u"/agenda?date=2025-03-14&view=day");
    // A bar without a date leads nowhere: the empty route stands for "no page to open".
    EXPECT_EQ(appointmentsBarRoute(QJsonObject {}), QString());
    // The value is percent-encoded before it joins the route, so & and = inside it stay part of
    // the date and cannot add a second view parameter.
    EXPECT_EQ(appointmentsBarRoute(dashboardRulesJson(R"({"date": "x&view=month"})")),
        u"/agenda?date=x%26view%3Dmonth&view=day");
    // The month of the point becomes its first and last day, here the 1st to the 28th of February
    // 2025.
    EXPECT_EQ(patientsPointRoute(dashboardRulesJson(R"({"month": "2025-02"})")),
        u"/pacientes?created_from=2025-02-01&created_to=2025-02-28&sort=created_at&order=desc");
    EXPECT_EQ(statusSliceRoute(dashboardRulesJson(R"({"status": "no_show"})"), QDate(2025, 3, 9), QDate(2025, 3, 15)),
        u"/agenda?from=2025-03-09&to=2025-03-15&status=no_show&view=week");
    // The flag adds status=paid to the filter. Without it, the next check expects the same month
    // and type with no status at all.
    EXPECT_EQ(financialBarRoute(dashboardRulesJson(R"({"month": "2025-01"})"), true),
        u"/financeiro?month=2025-01&status=paid&type=income");
    EXPECT_EQ(financialBarRoute(dashboardRulesJson(R"({"month": "2025-01"})"), false),
        u"/financeiro?month=2025-01&type=income");
    // Availability counts the entries and does not look inside them, so a list holding one empty
    // object is enough.
    EXPECT_TRUE(dashboardChartAvailable(
        QStringLiteral("chart_appointments_14d"), dashboardRulesJson(R"({"appointments_last_14_days": [{}]})")));
    EXPECT_FALSE(dashboardChartAvailable(
        QStringLiteral("chart_appointments_14d"), dashboardRulesJson(R"({"appointments_last_14_days": []})")));
    // The default period is 3 although the id ends in 6m, so the period must not be read off the
    // id.
    EXPECT_EQ(dashboardChartDefinition(QStringLiteral("chart_new_patients_6m"))->defaultPeriod, 3);
}

TEST(DashboardOverviewRulesTest, WordsTheEmptyAppointmentsCard)
{
    struct Case
    {
        const char* overview;
        bool canCreate;
        const char* message;
    };
    // The patients come first: with a count of zero or none at all, the card speaks of registering
    // one, and canCreate decides whether the reader is told to do it or to ask an administrator.
    // With patients, "never" wins over a last_on given beside it. Otherwise the last day is shown
    // as day and month, 2024-05-07 as 07/05. A day without its leading zeros, 2024-5-7, is not
    // accepted and falls back to the plain message.
    const Case cases[] = {
        { R"({"active_patients_count": 3})", true, "Nenhuma consulta agendada para hoje" },
        { R"({"active_patients_count": 3, "agenda_idle": {"last_on": "2024-05-07"}})", true,
            "A agenda parou em 07/05. Marque a próxima consulta para voltar a atender por aqui." },
        { R"({"active_patients_count": 3, "agenda_idle": {"last_on": "2024-5-7"}})", true,
            "Nenhuma consulta agendada para hoje" },
        { R"({"active_patients_count": 3, "agenda_idle": {"never": true, "last_on": "2024-05-07"}})", true,
            "Nenhuma consulta foi marcada ainda. Marque a primeira para começar a atender." },
        { R"({})", true, "Nenhum paciente cadastrado. Cadastre o primeiro para conseguir agendar." },
        { R"({"active_patients_count": 0})", false,
            "Nenhum paciente cadastrado. Peça a quem administra a clínica para cadastrar o primeiro." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overview);
        EXPECT_EQ(DashboardOverviewRules::todayEmptyMessage(dashboardRulesJson(c.overview), c.canCreate),
            QString::fromUtf8(c.message));
    }
}

TEST(DashboardOverviewRulesTest, DurationsStatusesFilterAndRoutes)
{
    struct Case
    {
        const char* end;
        std::optional<QString> label;
    };
    // Each end is measured from 12:00:00. Half a minute, or an end before the start, gives no
    // label at all. From 60 minutes on the label counts hours: the minutes are padded to two
    // digits, so 61 minutes is 1h01, and are left out when zero.
    const Case cases[] = { { "2026-12-16T12:00:30Z", std::nullopt }, { "2026-12-16T11:59:00Z", std::nullopt },
        { "2026-12-16T12:59:00Z", QStringLiteral("59 min") }, { "2026-12-16T13:01:00Z", QStringLiteral("1h01") },
        { "2026-12-16T13:00:00Z", QStringLiteral("1h") }, { "2026-12-16T13:30:00Z", QStringLiteral("1h30") },
        { "2026-12-16T14:00:00Z", QStringLiteral("2h") } };
    for (const Case& c : cases) {
        const QJsonObject appointment { { "starts_at", "2026-12-16T12:00:00Z" }, { "ends_at", c.end } };
        EXPECT_EQ(DashboardOverviewRules::durationLabel(appointment), c.label) << c.end;
    }
    // The ends are held as QJsonValue here, because these cases need a null and a number, which
    // the text fields of the struct above cannot hold.
    struct Span
    {
        QJsonValue start;
        QJsonValue end;
        std::optional<QString> label;
    };
    // Offsets are honoured: 09:00 at -03:00 is 12:00 UTC, one hour before 13:00Z. Part minutes are
    // cut and not rounded, so 119.499 seconds are 1 min. A time without a zone has to be read as
    // UTC to give the 45 min expected. A day without a time, a null end or a number in place of
    // the text gives no label.
    const Span spans[] = { { "2026-12-16T09:00:00-03:00", "2026-12-16T13:00:00Z", QStringLiteral("1h") },
        { "2026-12-16T12:00:00.500Z", "2026-12-16T12:01:59.999Z", QStringLiteral("1 min") },
        { "2026-12-16T12:00:00", "2026-12-16T12:45:00Z", QStringLiteral("45 min") },
        { "2026-12-16", "2026-12-16T12:45:00Z", std::nullopt }, { "2026-12-16T12:00:00Z", QJsonValue(), std::nullopt },
        { 1766062800, "2026-12-16T12:45:00Z", std::nullopt } };
    for (const Span& span : spans) {
        const QJsonObject appointment { { "starts_at", span.start }, { "ends_at", span.end } };
        EXPECT_EQ(DashboardOverviewRules::durationLabel(appointment), span.label)
            << span.start.toString().toStdString();
    }
    EXPECT_EQ(DashboardOverviewRules::statusLabel(QStringLiteral("no_show")), u"Faltou");
    // A status outside the table shows a dash, not its raw key.
    EXPECT_EQ(DashboardOverviewRules::statusLabel(QStringLiteral("odd")), QString::fromUtf8("—"));
    // The second appointment has no service and the first no professional, so the filter must cope
    // with missing fields.
    const JsonList appointments { dashboardRulesJson(R"({"patient_name": "José Araújo", "service": "Limpeza"})"),
        dashboardRulesJson(R"({"patient_name": "Ana", "professional_name": "Dra. Lúcia"})") };
    // The query is trimmed, and case and accents are ignored: " jose " finds José by the patient's
    // name, and "LUCIA" below finds Dra. Lúcia by the professional's.
    EXPECT_EQ(DashboardOverviewRules::filterAppointments(appointments, QStringLiteral(" jose ")).size(), 1);
    EXPECT_EQ(DashboardOverviewRules::filterAppointments(appointments, QStringLiteral("LUCIA")).size(), 1);
    // A query of blanks only is no filter, so both appointments stay.
    EXPECT_EQ(DashboardOverviewRules::filterAppointments(appointments, QStringLiteral("  ")).size(), 2);
    EXPECT_EQ(DashboardOverviewRules::internalRoute(QStringLiteral("/estoque")), u"/estoque");
    for (const char* outside : { "https://example.com/x", "//evil.example/x", "javascript:alert(1)", "/\\evil" })
        EXPECT_FALSE(DashboardOverviewRules::internalRoute(QString::fromLatin1(outside))) << outside;
}

TEST(DashboardFirstSteps, ShowsTheFirstOpenStepOfTheTableUnlessSkippedToday)
{
    // The list has first_patient before clinic_phone, yet clinic_phone is expected first below:
    // the order comes from the card's own table and not from the answer.
    const QJsonValue steps = dashboardRulesJson(R"({"steps": [{"key": "first_patient", "done": false},
        {"key": "clinic_phone", "done": false}, {"key": "team", "done": "true"}, {"key": "other", "done": false}]})");
    EXPECT_EQ(GettingStarted::firstOpenStep(steps, {})->key, u"clinic_phone");
    EXPECT_EQ(GettingStarted::firstOpenStep(steps, { "clinic_phone" })->key, u"first_patient");
    EXPECT_EQ(GettingStarted::firstOpenStep(steps, { "clinic_phone", "first_patient" })->key, u"team")
        << "a done given as text counts as open";
    // "other" is still open, but it is not in the table, so once the three known steps are skipped
    // nothing is offered.
    EXPECT_FALSE(GettingStarted::firstOpenStep(steps, { "clinic_phone", "first_patient", "team" }));
    EXPECT_FALSE(GettingStarted::firstOpenStep(QJsonValue(), {}));
    const QDate today(2026, 12, 16);
    // The day is stored together with the skipped keys. Reading them back on the next day gives an
    // empty set, so a skipped step returns without anything having to clear it.
    const QJsonValue stored = GettingStarted::storedSkipped({ "team" }, today);
    EXPECT_EQ(GettingStarted::skippedOn(stored, today), QSet<QString> { "team" });
    EXPECT_TRUE(GettingStarted::skippedOn(stored, today.addDays(1)).isEmpty());
    // The key ends in the tenant's id, so skips made in one clinic do not hide steps in another.
    EXPECT_EQ(GettingStarted::skippedKey(dashboardRulesJson(R"({"tenant": {"id": 7}})")),
        u"dashboard_getting_started_skipped_7");
}

TEST(DashboardTips, OffersTheFirstTipNotUsedAndAvailable)
{
    const QDate today(2026, 12, 16);
    const QStringList firstThree { "doc_templates", "whatsapp_reminders", "telemedicine" };
    EXPECT_EQ(FeatureTips::choose(std::nullopt, firstThree, std::nullopt, today)->key, u"treatment_plans");
    // A tip already dated today stops any other for the rest of the day, even with none used. One
    // dated the day before, as in the next check, does not.
    EXPECT_FALSE(FeatureTips::choose(QStringLiteral("2026-12-16"), {}, std::nullopt, today));
    EXPECT_EQ(FeatureTips::choose(QStringLiteral("2026-12-15"), {}, std::nullopt, today)->key, u"doc_templates");
    // Switching off the documentos module passes over doc_templates, and the next tip in order is
    // taken.
    EXPECT_EQ(
        FeatureTips::choose(std::nullopt, {}, dashboardRulesJson(R"({"modules": {"documentos": false}})"), today)->key,
        u"whatsapp_reminders");
    // For tips a module missing from the map counts as on, the opposite of the card map, where a
    // missing key is off.
    EXPECT_EQ(
        FeatureTips::choose(std::nullopt, {}, dashboardRulesJson(R"({"modules": {}})"), today)->key, u"doc_templates");
}

TEST(DashboardShortcuts, SanitisesAndFiltersByModule)
{
    // The first "agenda" is kept and its repeat dropped, the unknown "x" goes too, and what
    // remains keeps the user's order.
    EXPECT_EQ(sanitizeQuickAccess({ "agenda", "agenda", "x", "fiscal" }), QStringList({ "agenda", "fiscal" }));
    const QJsonObject user = dashboardRulesJson(R"({"modules": {"agenda": true}})");
    EXPECT_TRUE(quickAccessAvailable(*quickAccessItem(QStringLiteral("agenda")), user));
    // The map does not name fiscal, and that alone makes the shortcut unavailable. Marketing is
    // not named either and stays available, so a missing module is not treated alike for every
    // shortcut.
    EXPECT_FALSE(quickAccessAvailable(*quickAccessItem(QStringLiteral("fiscal")), user));
    EXPECT_TRUE(quickAccessAvailable(*quickAccessItem(QStringLiteral("marketing")), user));
    // Each shortcut wears its own mark (patients their medical card, the CRM a handshake, tasks a task done).
    const std::pair<const char*, const char*> marks[] = { { "agenda", "calendar_month" },
        { "novo_paciente", "person_add_alt" }, { "pacientes", "medical_information" }, { "crm", "handshake" },
        { "tarefas", "task_alt" }, { "fiscal", "receipt_long" }, { "estoque", "inventory_2" }, { "equipe", "group" } };
    for (const auto& [key, mark] : marks)
        EXPECT_EQ(quickAccessItem(QString::fromLatin1(key))->iconName, QString::fromLatin1(mark)) << key;
    EXPECT_EQ(DashboardAlertCatalog::sectorOf(QStringLiteral("whatsapp_handoff")), u"atendimento");
    // An alert type the catalogue does not know still gets a sector and, in the next check, a
    // general warning mark, so it can be shown.
    EXPECT_EQ(DashboardAlertCatalog::sectorOf(QStringLiteral("unknown")), u"atendimento");
    EXPECT_EQ(DashboardAlertCatalog::iconNameFor(QStringLiteral("unknown")), u"warning_amber");
}

TEST(DashboardAlertTypes, EachTypeWearsItsOwnMark)
{
    // appointment_requests expects warning_amber, the same mark an unknown type gets; the other
    // marks in this table differ from that fallback.
    const std::pair<const char*, const char*> marks[] = { { "patient_unconfirmed", "event_available" },
        { "appointment_requests", "warning_amber" }, { "confirmation_pending", "mark_chat_unread" },
        { "plan_last_session", "flag" }, { "appointment_forgotten", "event_busy" },
        { "unfinished_drafts", "edit_note" }, { "exam_pending_result", "biotech" }, { "exam_partial_result", "rule" },
        { "pending_signatures", "draw" }, { "document_expiring", "description" }, { "plan_adrift", "sailing" },
        { "plan_delivery_due", "local_shipping" }, { "overdue_financial", "credit_card" },
        { "payment_promised", "handshake" }, { "low_stock", "inventory_2" }, { "expiring_stock", "schedule" },
        { "task_overdue", "assignment_late" }, { "task_pending", "checklist" },
        { "whatsapp_handoff", "support_agent" } };
    for (const auto& [type, mark] : marks)
        EXPECT_EQ(DashboardAlertCatalog::iconNameFor(QString::fromLatin1(type)), QString::fromLatin1(mark)) << type;
    // The settings' plans heading wears the same boat as the plans' alerts.
    for (const DashboardAlertCatalog::Category& category : DashboardAlertCatalog::settingsCategories()) {
        // The heading is found by its Portuguese label, so a change to that text has to be made
        // here too for its mark to be compared.
        if (category.label == u"Planos") {
            EXPECT_EQ(category.iconName, u"sailing");
        }
    }
}
