/*
 * Builds a spreadsheet text of treatment plans from one table that pairs each column title with
 * the function reading its cell. The header and every row walk that same table, so titles and
 * cells stay aligned. Titles and values alike pass through the cell rule before they are joined.
 * The file name is made separately and depends only on the kind of list and the day.
 */
#include "features/revenue/models/treatment_plans_csv.h"

#include "core/time/service_instant.h"
#include "core/utils/csv_cell.h"
#include "core/utils/money_text.h"

#include <functional>
#include <utility>

namespace oravela {

namespace {

using PlanCsvValue = std::function<QString(const QJsonObject&)>;

// A value that is not a JSON number, a numeric string included, becomes "0". Whole numbers print
// through the integer form, so large ones do not turn into exponent notation; 12.5 fails the
// comparison and prints with a point.
QString planCsvNumber(const QJsonObject& plan, QStringView key)
{
    const QJsonValue value = plan.value(key);
    if (!value.isDouble())
        return QStringLiteral("0");
    const std::optional<qint64> whole = jsonWholePart(value);
    return whole && double(*whole) == value.toDouble() ? QString::number(*whole) : QString::number(value.toDouble());
}

QString planCsvStatus(const QJsonObject& plan)
{
    const QString status = readText(plan, u"status");
    if (status == u"active")
        return QStringLiteral("Em aberto");
    if (status == u"completed")
        return QStringLiteral("Finalizado");
    // A status without a translation is written as received, so a new one still shows up in the
    // sheet.
    return status;
}

QString planCsvOpen(const QJsonObject& plan)
{
    const QJsonValue open = plan.value(u"open_cents");
    // The hidden flag goes along with the amount, so the sheet follows the plan's own setting for
    // showing prices.
    return moneyFromCents(jsonWholePart(open), formatCents(0), readBool(plan, u"prices_hidden"));
}

QString planCsvNextDue(const QJsonObject& plan)
{
    const std::optional<QDate> day = parseServiceDate(plan.value(u"next_due_date"));
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The order here is the order of the sheet. A new column needs one entry, and header and rows both
// pick it up. The list is built on the first call and reused afterwards.
const QList<std::pair<QString, PlanCsvValue>>& planCsvColumns()
{
    static const QList<std::pair<QString, PlanCsvValue>> columns {
        { QStringLiteral("Paciente"), [](const QJsonObject& p) -> QString { return readText(p, u"patient_name"); } },
        { QStringLiteral("Plano"), [](const QJsonObject& p) -> QString { return readText(p, u"title"); } },
        { QStringLiteral("Situação"), planCsvStatus },
        { QStringLiteral("Parcelas pagas"),
            [](const QJsonObject& p) -> QString { return planCsvNumber(p, u"installments_paid"); } },
        { QStringLiteral("Parcelas"),
            [](const QJsonObject& p) -> QString { return planCsvNumber(p, u"installments_total"); } },
        { QStringLiteral("Parcelas vencidas"),
            [](const QJsonObject& p) -> QString { return planCsvNumber(p, u"installments_overdue"); } },
        { QStringLiteral("Falta receber"), planCsvOpen },
        { QStringLiteral("Próximo vencimento"), planCsvNextDue },
        { QStringLiteral("Sessões feitas"),
            [](const QJsonObject& p) -> QString { return planCsvNumber(p, u"sessions_executed"); } },
        { QStringLiteral("Sessões"),
            [](const QJsonObject& p) -> QString { return planCsvNumber(p, u"sessions_total"); } },
        { QStringLiteral("% pago"),
            [](const QJsonObject& p) -> QString { return planCsvNumber(p, u"payment_percent") + u'%'; } },
        { QStringLiteral("% executado"),
            [](const QJsonObject& p) -> QString { return planCsvNumber(p, u"execution_percent") + u'%'; } },
    };
    return columns;
}

} // namespace

QString buildTreatmentPlansCsv(const JsonList& plans)
{
    QStringList lines;
    QStringList header;
    for (const auto& column : planCsvColumns())
        header.append(csvCell(column.first));
    lines.append(header.join(u';'));
    for (const QJsonObject& plan : plans) {
        QStringList cells;
        for (const auto& column : planCsvColumns())
            cells.append(csvCell(column.second(plan)));
        lines.append(cells.join(u';'));
    }
    // The leading mark lets spreadsheet programs recognise the text as Unicode, which the accented
    // titles need. There is no line feed after the last row, and an empty list still yields the
    // header.
    return QChar(0xFEFF) + lines.join(u'\n');
}

QString treatmentPlansCsvFileName(bool budgets, QDate today)
{
    // The ISO form puts the year first, so files of one kind sort by day when sorted by name.
    return (budgets ? QStringLiteral("orcamentos-") : QStringLiteral("planos-")) + today.toString(Qt::ISODate)
        + QStringLiteral(".csv");
}

} // namespace oravela
