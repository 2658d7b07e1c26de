#include "features/financial/models/financial_statement.h"

#include "core/utils/csv_cell.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace oravela {

namespace {

qint64 statementCents(const QJsonObject& map, QStringView key) { return jsonWholePart(map.value(key)).value_or(0); }

qint64 statementFirstCents(const QJsonObject& map, QStringView key, QStringView fallback)
{
    return map.contains(key) ? statementCents(map, key) : statementCents(map, fallback);
}

JsonList statementRows(const QJsonValue& value)
{
    JsonList rows;
    for (const QJsonValue& row : value.toArray())
        rows.append(row.toObject());
    return rows;
}

QString statementMoneyCell(qint64 cents)
{
    // Ours, not the service's text: a minus sign here is a number, not a formula.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(cents) / 100.0, 'f', 2).remove(u'.');
}

void statementCsvBlock(QStringList& lines, const QString& block, const JsonList& rows, qint64 total)
{
    for (const QJsonObject& row : groupStatementRows(rows)) {
        const int level = static_cast<int>(jsonWholePart(row.value(u"_level")).value_or(0));
        lines.append(
            QStringList { neutralCsvCell(block), neutralCsvCell(row.value(u"name").toString()), QString::number(level),
                statementPercentText(row.value(u"percent").toDouble()), statementMoneyCell(statementRowCents(row)) }
                .join(u';'));
    }
    lines.append(
        QStringList { neutralCsvCell(block), QStringLiteral("Total"), QString(), QString(), statementMoneyCell(total) }
            .join(u';'));
}

} // namespace

FinancialStatementFigures financialStatementFigures(const QJsonObject& dre)
{
    const QJsonObject expenses = dre.value(u"expenses").toObject();
    const QJsonObject classes = expenses.value(u"by_classification").toObject();
    const QJsonObject result = dre.value(u"result").toObject();
    FinancialStatementFigures figures;
    figures.revenue = statementCents(dre.value(u"revenue").toObject(), u"total_cents");
    figures.expenses = statementFirstCents(expenses, u"operating_total_cents", u"total_cents");
    figures.deductible = statementFirstCents(expenses, u"operating_deductible_cents", u"deductible_cents");
    figures.nonDeductible = expenses.contains(u"operating_deductible_cents")
        ? figures.expenses - figures.deductible
        : statementCents(expenses, u"non_deductible_cents");
    figures.fixed = statementCents(classes, u"fixed_cents");
    figures.variable = statementCents(classes, u"variable_cents");
    figures.investments = statementCents(dre.value(u"investments").toObject(), u"total_cents");
    figures.result = statementCents(result, u"gross_profit_cents");
    figures.margin = result.value(u"gross_margin_percent").toDouble();
    return figures;
}

JsonList statementRevenueRows(const QJsonObject& dre)
{
    return statementRows(dre.value(u"revenue").toObject().value(u"categories"));
}

JsonList statementExpenseRows(const QJsonObject& dre)
{
    const QJsonObject expenses = dre.value(u"expenses").toObject();
    return statementRows(expenses.contains(u"operating_categories") ? expenses.value(u"operating_categories")
                                                                    : expenses.value(u"categories"));
}

JsonList statementInvestmentRows(const QJsonObject& dre)
{
    return statementRows(dre.value(u"investments").toObject().value(u"categories"));
}

qint64 statementRowCents(const QJsonObject& row) { return statementFirstCents(row, u"amount_cents", u"total_cents"); }

JsonList groupStatementRows(const JsonList& rows)
{
    QSet<QString> parents;
    for (const QJsonObject& row : rows) {
        const QString parent = row.value(u"parent_name").toString();
        if (!parent.isEmpty())
            parents.insert(parent);
    }
    const auto keyOf = [&parents](const QJsonObject& row) {
        const QString parent = row.value(u"parent_name").toString();
        if (!parent.isEmpty())
            return parent;
        const QString name = row.value(u"name").toString();
        return parents.contains(name) ? name : QString();
    };
    JsonList grouped;
    QSet<QString> done;
    for (const QJsonObject& row : rows) {
        const QString key = keyOf(row);
        if (key.isEmpty()) {
            QJsonObject alone = row;
            alone.insert("_level", 0);
            grouped.append(alone);
            continue;
        }
        if (done.contains(key))
            continue;
        done.insert(key);
        JsonList members;
        for (const QJsonObject& own : rows) {
            if (own.value(u"parent_name").toString().isEmpty() && own.value(u"name").toString() == key) {
                QJsonObject copy = own;
                copy.insert("name", QStringLiteral("Sem subcategoria"));
                members.append(copy);
            }
        }
        for (const QJsonObject& child : rows) {
            if (child.value(u"parent_name").toString() == key)
                members.append(child);
        }
        qint64 cents = 0;
        double percent = 0;
        for (const QJsonObject& member : members) {
            cents += statementRowCents(member);
            percent += member.value(u"percent").toDouble();
        }
        grouped.append(QJsonObject { { "name", key }, { "color", members.value(0).value(u"color") },
            { "amount_cents", cents }, { "percent", percent }, { "_level", 1 } });
        for (QJsonObject member : members) {
            member.insert("_level", 2);
            grouped.append(member);
        }
    }
    return grouped;
}

QString statementPercentText(double percent) { return QString::number(percent, 'f', 1) + u'%'; }

QString neutralCsvCell(const QString& text) { return csvCell(text); }

QByteArray statementCsvBytes(const QJsonObject& dre)
{
    const FinancialStatementFigures figures = financialStatementFigures(dre);
    const QJsonObject period = dre.value(u"period").toObject();
    QStringList lines { QStringLiteral("Bloco;Categoria;Nível;Percentual;Valor (R$)") };
    lines.append(QStringList { QStringLiteral("Período"), neutralCsvCell(period.value(u"from").toString()), QString(),
        QString(), neutralCsvCell(period.value(u"to").toString()) }
                     .join(u';'));
    statementCsvBlock(lines, QStringLiteral("Receitas"), statementRevenueRows(dre), figures.revenue);
    statementCsvBlock(lines, QStringLiteral("Despesas"), statementExpenseRows(dre), figures.expenses);
    statementCsvBlock(lines, QStringLiteral("Investimentos"), statementInvestmentRows(dre), figures.investments);
    lines.append(QStringList { QStringLiteral("Resultado"), QStringLiteral("Resultado líquido"), QString(),
        statementPercentText(figures.margin), statementMoneyCell(figures.result) }
                     .join(u';'));
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

QString statementFileName(const QJsonObject& dre)
{
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString from = dre.value(u"period").toObject().value(u"from").toString();
    // Only a real day goes into a file name: a text from the service could hold a path.
    const bool valid = day.match(from).hasMatch() && QDate::fromString(from, Qt::ISODate).isValid();
    return QStringLiteral("dre_") + (valid ? from : QStringLiteral("periodo")) + QStringLiteral(".csv");
}

} // namespace oravela
