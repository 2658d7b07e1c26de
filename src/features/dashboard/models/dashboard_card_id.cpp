/*
 * Decides which cards the dashboard can offer and supplies the figures, texts and routes of the
 * key-figure ones. The catalogue array fixes the ids, their labels and the default order; a second
 * table describes the key figures, and the chart ids come from the chart definitions.
 * availableDashboardCards() joins them: it gathers ids by what the overview holds, then drops
 * those the user may not view. The id strings are written out in several places here, so renaming
 * a card means changing all of them together.
 */
#include "features/dashboard/models/dashboard_card_id.h"

#include "core/json/json_read.h"
#include "core/navigation/permissions.h"
#include "core/utils/money_text.h"
#include "features/dashboard/models/dashboard_chart_definition.h"

#include <QDate>
#include <QHash>
#include <QJsonValue>

namespace oravela {

namespace {

struct DashboardCatalogueEntry
{
    const char* id;
    const char* label;
};

// Row order matters: knownIds() copies it, and defaultOrder() takes the first 17 of the 18 rows,
// which leaves out appointments_upcoming. A card added above that last row needs the 17 raised, or
// chart_financial_6m falls out of the default order.
const DashboardCatalogueEntry dashboardCatalogue[] = {
    { "kpi_active_patients", "Pacientes ativos" },
    { "kpi_appointments_today", "Consultas hoje" },
    { "kpi_new_patients_month", "Novos este mês" },
    { "kpi_open_tasks", "Tarefas abertas" },
    { "kpi_open_leads", "Leads no CRM" },
    { "kpi_pending_signatures", "Assinaturas pendentes" },
    { "kpi_pending_financial", "Financeiro pendente" },
    { "kpi_low_stock", "Itens em estoque baixo" },
    { "kpi_commercial", "Comercial" },
    { "appointments_today", "Consultas de hoje" },
    { "alerts", "Alertas" },
    { "plans_final_stretch", "Planos na reta final" },
    { "quick_access", "Acesso rápido" },
    { "chart_appointments_14d", "Consultas por dia" },
    { "chart_new_patients_6m", "Novos pacientes" },
    { "chart_appointments_status_7d", "Consultas por status" },
    { "chart_financial_6m", "Financeiro" },
    { "appointments_upcoming", "Próximas consultas (7 dias)" },
};

// kpi_commercial has no row, as its two lines come from commercialValue() and commercialSubtitle()
// instead of a single count. The overview keys of the five optional cards are repeated in
// availableDashboardCards() and have to match.
const QList<DashboardKpiDefinition>& dashboardKpiTable()
{
    static const QList<DashboardKpiDefinition> table {
        { "kpi_active_patients", "active_patients_count", "people", "pacientes", "active_patients", false },
        { "kpi_appointments_today", "appointments_today_count", "calendar_today", "agenda", "appointments_today",
            true },
        { "kpi_new_patients_month", "new_patients_this_month", "person_add_alt", "pacientes", "new_patients_month",
            false },
        { "kpi_open_tasks", "open_tasks_count", "task_alt", "tarefas", "open_tasks", false },
        { "kpi_open_leads", "open_leads_count", "handshake", "crm", "open_leads", false },
        { "kpi_pending_signatures", "pending_signatures_count", "draw", "assinaturas", "pending_signatures", false },
        { "kpi_pending_financial", "pending_financial_count", "payments", "financeiro", "pending_financial", true },
        { "kpi_low_stock", "low_stock_count", "inventory_2", "estoque", "low_stock", false },
    };
    return table;
}

// An explicit null counts as absent but a zero as present: with open_tasks_count at 0 the card can
// still be offered and reads "0".
bool dashboardOverviewHas(const QJsonObject& overview, const QString& key)
{
    const QJsonValue value = overview.value(key);
    return !value.isUndefined() && !value.isNull();
}

} // namespace

namespace DashboardCardId {

const QStringList& knownIds()
{
    static const QStringList ids = [] {
        QStringList all;
        for (const DashboardCatalogueEntry& entry : dashboardCatalogue)
            all << QString::fromLatin1(entry.id);
        return all;
    }();
    return ids;
}

const QStringList& defaultOrder()
{
    static const QStringList order = knownIds().mid(0, 17);
    return order;
}

bool isKnown(const QString& id) { return knownIds().contains(id); }

// Ids are plain ASCII and compare as Latin-1, while labels such as "Novos este mês" need fromUtf8
// to keep their accents.
QString labelFor(const QString& id)
{
    for (const DashboardCatalogueEntry& entry : dashboardCatalogue) {
        if (id == QLatin1String(entry.id))
            return QString::fromUtf8(entry.label);
    }
    return id;
}

// Tests the prefix alone, so an id outside the catalogue can pass too; isKnown() is the check for
// that.
bool isKpi(const QString& id) { return id.startsWith(QStringView(kpiPrefix)); }

bool isChart(const QString& id) { return dashboardChartDefinition(id).has_value(); }

bool isTopRow(const QString& id) { return id == u"appointments_today" || id == u"alerts"; }

} // namespace DashboardCardId

std::optional<DashboardKpiDefinition> dashboardKpiDefinition(const QString& cardId)
{
    for (const DashboardKpiDefinition& definition : dashboardKpiTable()) {
        if (definition.cardId == cardId)
            return definition;
    }
    return std::nullopt;
}

// The agenda route is put together on each call because its date varies, while the others are
// fixed. An id without a route, such as kpi_commercial, gives an empty string.
QString dashboardKpiRoute(const QString& cardId, const QDate& today)
{
    static const QHash<QString, QString> routes {
        { "kpi_active_patients", "/pacientes" },
        { "kpi_new_patients_month", "/pacientes" },
        { "kpi_open_tasks", "/tarefas" },
        { "kpi_open_leads", "/crm" },
        { "kpi_pending_signatures", "/assinaturas" },
        { "kpi_pending_financial", "/financeiro?status=pending" },
        { "kpi_low_stock", "/estoque" },
    };
    if (cardId == u"kpi_appointments_today")
        return QStringLiteral("/agenda?date=") + today.toString(QStringLiteral("yyyy-MM-dd"))
            + QStringLiteral("&view=day");
    return routes.value(cardId);
}

QString dashboardKpiValue(const QJsonObject& overview, const QString& overviewKey)
{
    return QString::number(jsonWholePart(overview.value(overviewKey)).value_or(0));
}

QString commercialValue(const QJsonObject& commercial)
{
    return QString::number(jsonWholePart(commercial.value(u"open_quotes_count")).value_or(0))
        + QStringLiteral(" em aberto");
}

QString commercialSubtitle(const QJsonObject& commercial)
{
    // Kept optional so that moneyFromCents() can be told the total is missing rather than zero.
    // The count of plans simply falls back to 0, which reads "0 planos terminam no mês"; only 1
    // takes the singular.
    const std::optional<qint64> cents = jsonWholePart(commercial.value(u"open_quotes_value_cents"));
    const qint64 ending = jsonWholePart(commercial.value(u"plans_ending_this_month_count")).value_or(0);
    return moneyFromCents(cents.value_or(0), QString::fromUtf8("—"), !cents.has_value())
        + QString::fromUtf8(" orçados · ") + QString::number(ending) + QLatin1Char(' ')
        + (ending == 1 ? QStringLiteral("plano termina") : QStringLiteral("planos terminam"))
        + QString::fromUtf8(" no mês");
}

QStringList availableDashboardCards(
    const QJsonObject& overview, bool finalStretchHeld, const std::optional<QJsonObject>& user)
{
    // These three are candidates whatever the overview holds; the group after them needs its own
    // key there. The order of appending is the order of the result.
    QStringList ids { "kpi_active_patients", "kpi_appointments_today", "kpi_new_patients_month" };
    const QList<std::pair<QString, QString>> optionalKpis {
        { "kpi_open_tasks", "open_tasks_count" },
        { "kpi_open_leads", "open_leads_count" },
        { "kpi_pending_signatures", "pending_signatures_count" },
        { "kpi_pending_financial", "pending_financial_count" },
        { "kpi_low_stock", "low_stock_count" },
        { "kpi_commercial", "commercial" },
    };
    for (const auto& [id, key] : optionalKpis) {
        if (dashboardOverviewHas(overview, key))
            ids << id;
    }
    ids << QStringLiteral("appointments_today") << QStringLiteral("alerts");
    if (finalStretchHeld)
        ids << QStringLiteral("plans_final_stretch");
    ids << QStringLiteral("quick_access");
    // Charts are appended in the order of dashboardChartIds(), which matches their order in the
    // catalogue. Without a "charts" entry that holds a filled series, none is added.
    const QJsonObject charts = readMap(overview, u"charts");
    for (const QString& id : dashboardChartIds()) {
        if (dashboardChartAvailable(id, charts))
            ids << id;
    }
    // Permission is checked last and over the whole list, so the cards added unconditionally are
    // subject to it as well.
    QStringList shown;
    for (const QString& id : ids) {
        if (canViewDashboardCard(user, id))
            shown << id;
    }
    return shown;
}

bool dashboardModuleOn(const std::optional<QJsonObject>& user, const QString& module)
{
    return canViewModule(user, module);
}

// Matches the start of the route, so its query makes no difference: what appointmentsBarRoute()
// and statusSliceRoute() build gives "agenda".
QString moduleForChartRoute(const QString& route)
{
    if (route.startsWith(u"/agenda"))
        return QStringLiteral("agenda");
    if (route.startsWith(u"/pacientes"))
        return QStringLiteral("pacientes");
    if (route.startsWith(u"/financeiro"))
        return QStringLiteral("financeiro");
    return {};
}

} // namespace oravela
