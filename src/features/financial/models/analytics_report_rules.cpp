/*
 * Turns the JSON sections of the analytics into display texts and into the tables and key-figure
 * rows of the PDF, and groups sections that can be loaded together. analyticsDetailTables picks a
 * table builder by block id; the builders read records through the small readers at the top,
 * collect text cells in an AnalyticsTable and return it as JSON. Money is kept as whole cents
 * until a cell is written, while counts stay doubles. The list in analyticsKpis drives both the
 * cards and the PDF rows, so a figure added there appears in both. Nothing is stored between
 * calls.
 */
#include "features/financial/models/analytics_report_rules.h"

#include "core/time/service_instant.h"
#include "core/utils/money_rules.h"
#include "core/utils/money_text.h"
#include "features/financial/models/analytics_chart_rules.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

#include <cmath>

namespace oravela {

namespace {

// An average may come with a fraction of a cent: the nearest cent, as the money text would show it.
qint64 analyticsCentsOf(const QJsonValue& value)
{
    // Text, null and absent values count as 0, and so does a number for which roundedCents has no
    // result; callers get no sign of which it was.
    return value.isDouble() ? roundedCents(value.toDouble()).value_or(0) : 0;
}

QString analyticsMoneyOf(const QJsonObject& record, QStringView key)
{
    return formatCents(analyticsWhole(record, key));
}

QString analyticsCountOf(const QJsonObject& record, QStringView key)
{
    // Counts are not rounded to whole numbers, so 2.5 is written "2,5".
    return analyticsDecimalText(analyticsNumber(record, key));
}

// A missing or null value gives an empty cell, unlike the money and count readers, which write a
// zero.
QString analyticsTextOf(const QJsonObject& record, QStringView key)
{
    // The service sends texts; anything else is written as its plain text form.
    return record.value(key).toVariant().toString();
}

// Adds up the array under `key`; entries that are not numbers add 0, and an absent array sums to
// 0.
double analyticsSumOf(const QJsonObject& record, QStringView key)
{
    double sum = 0;
    for (const QJsonValue& value : record.value(key).toArray())
        sum += value.toDouble();
    return sum;
}

qint64 analyticsWholeSumOf(const QJsonObject& record, QStringView key)
{
    qint64 sum = 0;
    // Each value is rounded before it is added: 10.4 and 10.4 give 20 cents, where rounding the
    // sum would give 21.
    for (const QJsonValue& value : record.value(key).toArray())
        sum = addCentsHeld(sum, analyticsCentsOf(value));
    return sum;
}

// A table under construction, its cells already formatted. Rows and footer are expected to have
// one cell per column, in column order; toJson does not pad or cut them.
struct AnalyticsTable
{
    QString title {};
    QStringList columns;
    // How many leading columns are left-aligned; the remaining ones, normally figures, are
    // right-aligned.
    int textColumns = 1;
    QList<QStringList> rows {};
    std::optional<QStringList> footer {};

    // "columns", "align" and "rows" are written even when empty, while "title" and "footer" are
    // left out when unset, so a reader has to treat those two as optional.
    QJsonObject toJson() const
    {
        QJsonObject table;
        if (!title.isEmpty())
            table.insert("title", title);
        table.insert("columns", QJsonArray::fromStringList(columns));
        QJsonArray align;
        // One entry per column: five columns with textColumns 4 give four times "left" and then
        // "right".
        for (int i = 0; i < columns.size(); ++i)
            align.append(i < textColumns ? QStringLiteral("left") : QStringLiteral("right"));
        table.insert("align", align);
        QJsonArray body;
        for (const QStringList& row : rows)
            body.append(QJsonArray::fromStringList(row));
        table.insert("rows", body);
        if (footer)
            table.insert("footer", QJsonArray::fromStringList(*footer));
        return table;
    }
};

QString analyticsShareText(qint64 part, qint64 total)
{
    // A zero total gives an empty cell instead of a division by zero. Shares are rounded one by
    // one, so three equal parts read "33,3%" each and add up to 99,9.
    return total == 0 ? QString() : analyticsPercentNumber(double(part) / double(total) * 100.0) + u'%';
}

QJsonArray analyticsServicesTables(const JsonList& items)
{
    AnalyticsTable table { .columns = { QStringLiteral("Atividade"), QStringLiteral("Qtd."), QStringLiteral("Valor"),
                               QStringLiteral("Qtd. anterior"), QStringLiteral("Valor anterior") } };
    // Rows follow the order of the service's list; nothing is sorted or totalled here.
    for (const QJsonObject& item : items)
        table.rows.append(
            { analyticsTextOf(item, u"name"), analyticsCountOf(item, u"count"), analyticsMoneyOf(item, u"value_cents"),
                analyticsCountOf(item, u"previous_count"), analyticsMoneyOf(item, u"previous_value_cents") });
    return { table.toJson() };
}

QJsonArray analyticsAppointmentsTables(const JsonList& series)
{
    AnalyticsTable table { .columns = { QStringLiteral("Atividade"), QStringLiteral("Agendamentos no período") } };
    // The chart's values per label are folded into one figure for the period: 3, 0 and 2 become
    // "5".
    for (const QJsonObject& line : series)
        table.rows.append({ analyticsTextOf(line, u"label"), analyticsDecimalText(analyticsSumOf(line, u"values")) });
    return { table.toJson() };
}

QString analyticsSaleDate(const QJsonValue& value)
{
    // A value that yields no day is shown as the text it came as; one that is not text leaves the
    // cell empty.
    if (const std::optional<QDate> day = serviceClinicDay(value))
        return day->toString(QStringLiteral("dd/MM/yyyy"));
    return value.toString();
}

// Gives the summary of all collaborators first, then one sales table for each person who has
// sales. The summary's title names the compared period by its label, or by a general wording when
// the section brings none.
QJsonArray analyticsCollaboratorTables(const JsonList& details, const QJsonObject& section)
{
    const QString previous = readText(readMap(section, u"previous_period"), u"label");
    AnalyticsTable summary { .title = QStringLiteral("Resumo por colaborador (anterior: ")
            + (previous.isEmpty() ? QStringLiteral("período anterior") : previous) + u')',
        .columns = { QStringLiteral("Colaborador"), QStringLiteral("Vendas"), QStringLiteral("Valor"),
            QStringLiteral("Anterior"), QStringLiteral("Diferença") } };
    double count = 0;
    qint64 value = 0;
    qint64 before = 0;
    QJsonArray tables;
    // Held back until the loop ends: the summary has to come first in the result, but its footer
    // is known only after the last person.
    QList<AnalyticsTable> sales;
    for (const QJsonObject& person : details) {
        const qint64 now = analyticsWhole(person, u"value_cents");
        const qint64 then = analyticsWhole(person, u"previous_value_cents");
        count += analyticsNumber(person, u"count");
        value += now;
        before += then;
        summary.rows.append({ analyticsTextOf(person, u"name"), analyticsCountOf(person, u"count"), formatCents(now),
            formatCents(then), analyticsSignedMoney(now - then) });
        const JsonList personSales = readList(person, u"sales");
        // Someone without sales is already in the summary row and totals by now; only the detail
        // table is skipped.
        if (personSales.isEmpty())
            continue;
        // The amount in the title is the person's own "value_cents", not a sum over the sales
        // listed below it.
        AnalyticsTable table { .title = analyticsTextOf(person, u"name") + QStringLiteral(" · ") + formatCents(now),
            .columns = { QStringLiteral("Data"), QStringLiteral("Tipo"), QStringLiteral("Paciente"),
                QStringLiteral("Descrição"), QStringLiteral("Valor") },
            .textColumns = 4 };
        // Four text columns come before the amount, which is why this table sets textColumns to 4.
        for (const QJsonObject& sale : personSales)
            table.rows.append({ analyticsSaleDate(sale.value(u"date")), analyticsTextOf(sale, u"kind"),
                analyticsTextOf(sale, u"patient"), analyticsTextOf(sale, u"description"),
                analyticsMoneyOf(sale, u"value_cents") });
        sales.append(table);
    }
    // The total difference is taken from the whole-cent totals, so it matches the sum of the
    // differences in the rows.
    summary.footer = QStringList { QStringLiteral("Total"), analyticsDecimalText(count), formatCents(value),
        formatCents(before), analyticsSignedMoney(value - before) };
    tables.append(summary.toJson());
    for (const AnalyticsTable& table : sales)
        tables.append(table.toJson());
    return tables;
}

QJsonArray analyticsSliceTables(const JsonList& slices)
{
    // The slices are walked twice because each row's share needs the total of all of them first.
    qint64 total = 0;
    double count = 0;
    for (const QJsonObject& slice : slices) {
        total += analyticsWhole(slice, u"amount_cents");
        count += analyticsNumber(slice, u"count");
    }
    AnalyticsTable table { .columns
        = { QStringLiteral("Nome"), QStringLiteral("Qtd."), QStringLiteral("Valor"), QStringLiteral("% do total") } };
    for (const QJsonObject& slice : slices)
        table.rows.append({ analyticsTextOf(slice, u"name"), analyticsCountOf(slice, u"count"),
            analyticsMoneyOf(slice, u"amount_cents"),
            analyticsShareText(analyticsWhole(slice, u"amount_cents"), total) });
    // The last cell stays empty to keep the footer as wide as the four columns.
    table.footer = QStringList { QStringLiteral("Total"), analyticsDecimalText(count), formatCents(total), QString() };
    return { table.toJson() };
}

QJsonArray analyticsSuppliesTables(const JsonList& items)
{
    AnalyticsTable table { .columns = { QStringLiteral("Insumo"), QStringLiteral("Qtd."), QStringLiteral("Valor"),
                               QStringLiteral("Valor anterior") } };
    double count = 0;
    qint64 value = 0;
    qint64 before = 0;
    // No column depends on the totals, so one pass both fills the rows and adds up the footer.
    for (const QJsonObject& item : items) {
        count += analyticsNumber(item, u"count");
        value += analyticsWhole(item, u"value_cents");
        before += analyticsWhole(item, u"previous_value_cents");
        table.rows.append({ analyticsTextOf(item, u"name"), analyticsCountOf(item, u"count"),
            analyticsMoneyOf(item, u"value_cents"), analyticsMoneyOf(item, u"previous_value_cents") });
    }
    table.footer
        = QStringList { QStringLiteral("Total"), analyticsDecimalText(count), formatCents(value), formatCents(before) };
    return { table.toJson() };
}

// Each category is followed by its children, one level deep, set in by three spaces. A category's
// total comes from its own "values" and not from its children, so the column must not be added up
// as a whole: child amounts stand beside their parent's.
QJsonArray analyticsExpenseLineTables(const JsonList& series)
{
    AnalyticsTable table { .columns = { QStringLiteral("Categoria"), QStringLiteral("Total no período") } };
    for (const QJsonObject& line : series) {
        table.rows.append({ analyticsTextOf(line, u"label"), formatCents(analyticsWholeSumOf(line, u"values")) });
        for (const QJsonObject& child : readList(line, u"children"))
            table.rows.append({ QStringLiteral("   ") + analyticsTextOf(child, u"label"),
                formatCents(analyticsWholeSumOf(child, u"values")) });
    }
    return { table.toJson() };
}

QJsonArray analyticsClassificationTables(const JsonList& items)
{
    // Summed ahead of the rows, as each share divides by it: 2500 of 10000 cents gives "25%".
    qint64 total = 0;
    for (const QJsonObject& item : items)
        total += analyticsWhole(item, u"value_cents");
    AnalyticsTable table { .columns
        = { QStringLiteral("Classificação"), QStringLiteral("Valor"), QStringLiteral("% do total") } };
    for (const QJsonObject& item : items)
        table.rows.append({ analyticsTextOf(item, u"label"), analyticsMoneyOf(item, u"value_cents"),
            analyticsShareText(analyticsWhole(item, u"value_cents"), total) });
    return { table.toJson() };
}

QJsonArray analyticsMonthlyTables(const JsonList& months)
{
    AnalyticsTable table { .columns = { QStringLiteral("Mês"), QStringLiteral("Receita"), QStringLiteral("Despesa"),
                               QStringLiteral("Resultado") } };
    for (const QJsonObject& month : months) {
        const qint64 revenue = analyticsWhole(month, u"revenue_cents");
        const qint64 expenses = analyticsWhole(month, u"expenses_cents");
        // The result is worked out here from the two rounded amounts: 100,00 in and 125,00 out
        // gives "-R$ 25,00".
        table.rows.append({ analyticsTextOf(month, u"label"), formatCents(revenue), formatCents(expenses),
            analyticsSignedMoney(revenue - expenses) });
    }
    return { table.toJson() };
}

} // namespace

// Every key except "kpis" is also the section of at least one entry in analyticsBlocks, so a
// renamed key has to change in both lists.
QStringList analyticsSectionKeys()
{
    return { QStringLiteral("kpis"), QStringLiteral("series"), QStringLiteral("services"),
        QStringLiteral("appointments"), QStringLiteral("collaborators"), QStringLiteral("activity_categories"),
        QStringLiteral("activities"), QStringLiteral("supplies"), QStringLiteral("expenses") };
}

// Each entry is id, section and title. Several blocks can draw on one section: "supplies" and
// "expenses" feed three each, "collaborators" two. The ids are matched literally in
// analyticsDetailTables; "series", "collaborators_lines", "supplies_lines" and "supplies_pie" have
// no detail table there.
QList<AnalyticsBlock> analyticsBlocks()
{
    return {
        { QStringLiteral("series"), QStringLiteral("series"), QStringLiteral("Evolução no tempo") },
        { QStringLiteral("services"), QStringLiteral("services"), QStringLiteral("Variação de agendamentos") },
        { QStringLiteral("appointments"), QStringLiteral("appointments"), QStringLiteral("Volume de agendamentos") },
        { QStringLiteral("collaborators_bars"), QStringLiteral("collaborators"),
            QStringLiteral("Vendas por colaborador") },
        { QStringLiteral("collaborators_lines"), QStringLiteral("collaborators"),
            QStringLiteral("Vendas por colaborador no tempo") },
        { QStringLiteral("activity_categories"), QStringLiteral("activity_categories"),
            QStringLiteral("Faturamento por categoria de atividade") },
        { QStringLiteral("activities"), QStringLiteral("activities"), QStringLiteral("Faturamento por atividade") },
        { QStringLiteral("supplies_bars"), QStringLiteral("supplies"), QStringLiteral("Venda de insumos") },
        { QStringLiteral("supplies_lines"), QStringLiteral("supplies"), QStringLiteral("Venda de insumos no tempo") },
        { QStringLiteral("supplies_pie"), QStringLiteral("supplies"), QStringLiteral("Divisão dos insumos vendidos") },
        { QStringLiteral("expenses_lines"), QStringLiteral("expenses"), QStringLiteral("Despesas por categoria") },
        { QStringLiteral("expenses_pie"), QStringLiteral("expenses"), QStringLiteral("Fixa, variável e investimento") },
        { QStringLiteral("expenses_monthly"), QStringLiteral("expenses"),
            QStringLiteral("Receita e despesa mês a mês") },
    };
}

// Walks the sections once and puts each into the group of its days. With two sections on the same
// month and a third on the last 7 days, the result is two groups, the first holding two sections.
QList<AnalyticsLoadGroup> analyticsLoadGroups(
    const QStringList& sections, const std::function<QString(const QString&)>& daysKeyOf)
{
    QList<AnalyticsLoadGroup> groups;
    // Maps a days key to a position in `groups`; a position stays valid when the list grows, which
    // a reference to an element might not.
    QHash<QString, qsizetype> byKey;
    for (const QString& section : sections) {
        const QString key = daysKeyOf(section);
        auto found = byKey.constFind(key);
        if (found == byKey.constEnd()) {
            // The size before the append is the position the new group is about to take, so this
            // insert has to come first.
            found = byKey.insert(key, groups.size());
            // The part before the first bar becomes `from`, all after it `to`:
            // "2025-03-01|2025-03-31" splits into the two dates.
            groups.append({ key.section(u'|', 0, 0), key.section(u'|', 1), {} });
        }
        groups[*found].sections.append(section);
    }
    return groups;
}

QString analyticsPercentNumber(double percent)
{
    // Rounds half away from zero to one decimal before formatting, so 12.25 becomes 12.3 and is
    // written "12,3".
    const double rounded = std::round(percent * 10.0) / 10.0;
    QString text = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(rounded, 'f', 1);
    // The text has exactly one decimal at this point, so cutting two characters turns "30,0" into
    // "30" and leaves "30,5" alone.
    if (text.endsWith(QStringLiteral(",0")))
        text.chop(2);
    // A small negative such as -0.04 rounds to a negative zero, which must not show its minus
    // sign.
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString analyticsDeltaLabel(double percent)
{
    // The arrow follows the unrounded value, so -0.04 reads "▼ 0%". The absolute value keeps a
    // minus sign from appearing next to the arrow.
    return (percent >= 0 ? QStringLiteral("▲ ") : QStringLiteral("▼ ")) + analyticsPercentNumber(std::abs(percent))
        + u'%';
}

QString analyticsSignedPercent(double percent)
{
    return (percent >= 0 ? u'+' : u'-') + analyticsPercentNumber(std::abs(percent)) + u'%';
}

QString analyticsSignedMoney(qint64 cents)
{
    // The sign is put on by hand so that it stands before the currency, and formatCents gets the
    // amount without it. Zero counts as positive: "+R$ 0,00".
    return (cents >= 0 ? u'+' : u'-') + formatCents(cents < 0 ? -cents : cents);
}

qint64 analyticsWhole(const QJsonObject& record, QStringView key) { return analyticsCentsOf(record.value(key)); }

double analyticsNumber(const QJsonObject& record, QStringView key) { return record.value(key).toDouble(); }

// The order here is the order of the PDF rows. The fields are filled by position, so an entry with
// a daily key has to spell out higherIsBetter too. Expenses are the one figure for which a fall is
// good.
QList<AnalyticsKpi> analyticsKpis()
{
    return {
        { QStringLiteral("sales_cents"), QStringLiteral("Vendas"), true },
        { QStringLiteral("revenue_cents"), QStringLiteral("Faturamento"), true, true,
            QStringLiteral("revenue_daily_cents") },
        { QStringLiteral("expenses_cents"), QStringLiteral("Despesa"), true, false,
            QStringLiteral("expenses_daily_cents") },
        { QStringLiteral("profit_cents"), QStringLiteral("Lucro líquido"), true },
        { QStringLiteral("sales_count"), QStringLiteral("Qtd. de vendas"), false, true,
            QStringLiteral("sales_daily_count") },
        { QStringLiteral("ticket_cents"), QStringLiteral("Ticket médio"), true },
        { QStringLiteral("appointments_done"), QStringLiteral("Atendimentos"), false },
        { QStringLiteral("plans_sold"), QStringLiteral("Planos vendidos"), false },
    };
}

// Fills one card: the value, then a subtitle made of the change and the daily average, whichever
// exist, such as "▲ 12,3% · R$ 50,00/dia". With neither, the subtitle is empty.
AnalyticsKpiView analyticsKpiView(const QJsonObject& cards, const AnalyticsKpi& kpi)
{
    const QJsonObject figure = readMap(cards, kpi.key);
    AnalyticsKpiView view;
    view.value = kpi.money ? formatCents(analyticsWhole(figure, u"value"))
                           : analyticsDecimalText(analyticsNumber(figure, u"value"));
    QStringList parts;
    const QJsonValue delta = figure.value(u"delta_percent");
    // An absent or null change adds no arrow and leaves `good` unset; a change of 0 is a real one
    // and shows "▲ 0%".
    if (delta.isDouble()) {
        const double change = delta.toDouble();
        parts.append(analyticsDeltaLabel(change));
        // No change counts as good in both directions; for expenses a change of -5 is good and +5
        // is not.
        view.good = kpi.higherIsBetter ? change >= 0 : change <= 0;
    }
    if (!kpi.dailyKey.isEmpty()) {
        // The daily average is a figure of its own beside the main one in `cards`, written in the
        // same unit as the main value.
        const QJsonObject daily = readMap(cards, kpi.dailyKey);
        parts.append((kpi.money ? formatCents(analyticsWhole(daily, u"value"))
                                : analyticsDecimalText(analyticsNumber(daily, u"value")))
            + QStringLiteral("/dia"));
    }
    view.subtitle = parts.join(QStringLiteral(" · "));
    return view;
}

QJsonArray analyticsKpiRows(const QJsonObject& kpisSection)
{
    // Without a "cards" object there are no rows at all; with one, even an empty one, each key
    // figure gets its row.
    if (!kpisSection.value(u"cards").isObject())
        return {};
    const QJsonObject cards = readMap(kpisSection, u"cards");
    QJsonArray rows;
    for (const AnalyticsKpi& kpi : analyticsKpis()) {
        const QJsonObject figure = readMap(cards, kpi.key);
        QJsonObject row { { "label", kpi.label },
            { "value",
                kpi.money ? formatCents(analyticsWhole(figure, u"value"))
                          : analyticsDecimalText(analyticsNumber(figure, u"value")) } };
        const QJsonValue delta = figure.value(u"delta_percent");
        // The PDF gets a signed text like "+12,3%" where the card has an arrow. Without a numeric
        // change the row has no "delta" key.
        if (delta.isDouble())
            row.insert("delta", analyticsSignedPercent(delta.toDouble()));
        rows.append(row);
    }
    return rows;
}

// Looks the block up in a small table of id, list key and builder, and runs the builder on that
// list of the section. A new block whose builder needs nothing but its list takes just one more
// line in the table.
QJsonArray analyticsDetailTables(const QString& blockId, const QJsonObject& section)
{
    const auto list = [&section](QStringView key) { return readList(section, key); };
    const struct
    {
        const char16_t* id;
        const char16_t* list;
        QJsonArray (*build)(const JsonList&);
    } simple[] = {
        { u"services", u"items", analyticsServicesTables },
        { u"appointments", u"series", analyticsAppointmentsTables },
        { u"activity_categories", u"slices", analyticsSliceTables },
        { u"activities", u"slices", analyticsSliceTables },
        { u"supplies_bars", u"items", analyticsSuppliesTables },
        { u"expenses_lines", u"series", analyticsExpenseLineTables },
        { u"expenses_pie", u"classification", analyticsClassificationTables },
        { u"expenses_monthly", u"monthly", analyticsMonthlyTables },
    };
    for (const auto& one : simple) {
        if (blockId != QStringView(one.id))
            continue;
        const JsonList source = list(QStringView(one.list));
        // An empty list gives no table, rather than one with headings and no rows.
        return source.isEmpty() ? QJsonArray() : one.build(source);
    }
    // Stands outside the table because its builder also needs the whole section, for the label of
    // the previous period.
    if (blockId == u"collaborators_bars") {
        const JsonList details = list(u"details");
        return details.isEmpty() ? QJsonArray() : analyticsCollaboratorTables(details, section);
    }
    // Blocks without a detail table and unknown ids end here with an empty array.
    return {};
}

} // namespace oravela
