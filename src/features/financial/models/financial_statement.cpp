/*
 * Turns the JSON of an income statement into figures, category rows, a grouped row list and a CSV.
 * The functions keep no state between calls and work only from what they are given, so the one
 * order that matters is reading rows before grouping them. Expenses may come under operating keys
 * or under general ones, and the readers prefer the operating ones when present. The CSV is built
 * straight from the JSON through dreCsvBlock and dreLine; it does not use the figures struct or
 * the grouped rows.
 */
#include "features/financial/models/financial_statement.h"

#include "core/utils/csv_cell.h"
#include "core/utils/money_text.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace oravela {

namespace {

qint64 statementCents(const QJsonObject& map, QStringView key) { return jsonWholePart(map.value(key)).value_or(0); }

// Presence decides, not the value: a key that is there with 0 stays 0 and the fallback is not
// looked at.
qint64 statementFirstCents(const QJsonObject& map, QStringView key, QStringView fallback)
{
    return map.contains(key) ? statementCents(map, key) : statementCents(map, fallback);
}

// A value that is no array gives no rows; an element that is no object becomes an empty row, so
// the row count still matches the array.
JsonList statementRows(const QJsonValue& value)
{
    JsonList rows;
    for (const QJsonValue& row : value.toArray())
        rows.append(row.toObject());
    return rows;
}

// Reais with a comma and two decimals, no grouping: "1234,50", "-80,00"; never "-0,00".
QString dreAmountCell(qint64 cents)
{
    // The sign is set aside first because whole division loses it below one real: -5 / 100 is 0,
    // yet the cell must read "-0,05". The cents are padded to two digits, so -8005 splits into 80
    // and 5 and gives "-80,05".
    const qint64 whole = cents < 0 ? -cents : cents;
    const QString digits = QString::number(whole / 100) + u',' + QString::number(whole % 100).rightJustified(2, u'0');
    return cents < 0 ? u'-' + digits : digits;
}

// Totals come as the service computed them; a fraction of a cent is rounded half away from zero.
QString dreTotalCell(const QJsonObject& map, QStringView key)
{
    return dreAmountCell(roundedCents(map.value(key).toDouble()).value_or(0));
}

QString drePercentCell(const QJsonValue& percent)
{
    // A small negative such as -0.04 rounds to "-0.0", which would show a minus on nothing; it is
    // written as "0,0".
    const QString text = QString::number(percent.toDouble(), 'f', 1).replace(u'.', u',');
    return text == u"-0,0" ? QStringLiteral("0,0") : text;
}

// Amounts and percentages are ours and stay numbers; only the texts pass through the cell escaping.
QString dreLine(const QStringList& texts, const QStringList& numbers)
{
    // The texts come before the numbers, so a caller picks a value's column by how many texts it
    // passes, blank ones included.
    QStringList fields;
    for (const QString& text : texts)
        fields.append(csvCell(text));
    return (fields + numbers).join(u';');
}

// Writes the block's total first, then one line per category in the order given, each with five
// fields to match the column titles in dreCsv. The total arrives formatted and is not compared
// with the sum of the categories.
void dreCsvBlock(QStringList& lines, const QString& block, const QJsonValue& categories, const QString& total)
{
    lines.append(dreLine({ block, QStringLiteral("Total"), QString() }, { total, QString() }));
    for (const QJsonValue& value : categories.toArray()) {
        const QJsonObject item = value.toObject();
        const QJsonValue cents
            = item.contains(u"amount_cents") ? item.value(u"amount_cents") : item.value(u"total_cents");
        // toVariant().toString() also writes out a name stored as a number, where
        // QJsonValue::toString() would leave the cell empty.
        lines.append(dreLine(
            { block, item.value(u"name").toVariant().toString(), item.value(u"parent_name").toVariant().toString() },
            { dreAmountCell(jsonWholePart(cents).value_or(0)), drePercentCell(item.value(u"percent")) }));
    }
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
    // With an operating share given, the rest is derived from the expenses chosen above, so both
    // parts add up to them: 10000 - 7000 = 3000. It must therefore run after the two lines before
    // it.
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

// Parents are matched by name, and a group stands where its first row was met. Given A 300, P 1000
// and C 5000 under P, the result is A at level 0, P at level 1 with 6000, then "Sem subcategoria"
// 1000 and C 5000 at level 2. Level 1 repeats the amounts of level 2, so a sum over the result
// must leave one of them out.
JsonList groupStatementRows(const JsonList& rows)
{
    // Collected in a pass of its own because a parent's own row may come before the first child
    // that names it.
    QSet<QString> parents;
    for (const QJsonObject& row : rows) {
        const QString parent = row.value(u"parent_name").toString();
        if (!parent.isEmpty())
            parents.insert(parent);
    }
    // The group a row belongs to: its parent's name, or its own name when other rows call it their
    // parent. An empty key means the row stands alone.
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
        // The parent's own bookings go in before its children, whatever their order in the input,
        // and are renamed so the parent's name shows only on the total line.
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
        // The colour is the first member's, so the parent's own row supplies it when there is one.
        // The sum is stored as amount_cents, the key statementRowCents looks at first.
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

QString dreCsv(const QJsonObject& dre)
{
    const QJsonObject period = dre.value(u"period").toObject();
    const QJsonObject revenue = dre.value(u"revenue").toObject();
    const QJsonObject expenses = dre.value(u"expenses").toObject();
    const QJsonObject investments = dre.value(u"investments").toObject();
    const QJsonObject result = dre.value(u"result").toObject();
    // Both keys are required, so the rows and the total of "Despesas" come from the same pair;
    // with one missing, both fall back to the general keys.
    const bool operating = expenses.contains(u"operating_categories") && expenses.contains(u"operating_total_cents");
    QStringList lines {
        dreLine({ QStringLiteral("Período"),
                    period.value(u"from").toString() + QStringLiteral(" a ") + period.value(u"to").toString() },
            {}),
        QString(),
        dreLine({ QStringLiteral("Bloco"), QStringLiteral("Categoria"), QStringLiteral("Categoria mãe"),
                    QStringLiteral("Valor (R$)"), QStringLiteral("% do bloco") },
            {})
    };
    dreCsvBlock(lines, QStringLiteral("Receitas"), revenue.value(u"categories"), dreTotalCell(revenue, u"total_cents"));
    dreCsvBlock(lines, QStringLiteral("Despesas"), expenses.value(operating ? u"operating_categories" : u"categories"),
        dreTotalCell(expenses, operating ? u"operating_total_cents" : u"total_cents"));
    dreCsvBlock(lines, QStringLiteral("Investimentos"), investments.value(u"categories"),
        dreTotalCell(investments, u"total_cents"));
    lines.append(QString());
    lines.append(dreLine({ QStringLiteral("Resultado líquido"), QString(), QString() },
        { dreTotalCell(result, u"gross_profit_cents"), QString() }));
    // Four texts instead of three push the margin into the percentage column, the fifth.
    lines.append(dreLine({ QStringLiteral("Margem líquida"), QString(), QString(), QString() },
        { drePercentCell(result.value(u"gross_margin_percent")) }));
    return lines.join(QStringLiteral("\r\n"));
}

// The mark lets a spreadsheet recognise UTF-8, which the accents in "Período" and "Categoria mãe"
// depend on.
QByteArray dreCsvBytes(const QJsonObject& dre) { return QByteArray("\xEF\xBB\xBF") + dreCsv(dre).toUtf8(); }

QString statementFileName(const QJsonObject& dre)
{
    // The pattern fixes the shape and the date check rejects days that do not exist: 2026-02-30
    // matches the pattern but is no valid date.
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString from = dre.value(u"period").toObject().value(u"from").toString();
    // Only a real day goes into a file name: a text from the service could hold a path.
    const bool valid = day.match(from).hasMatch() && QDate::fromString(from, Qt::ISODate).isValid();
    return QStringLiteral("dre_") + (valid ? from : QStringLiteral("periodo")) + QStringLiteral(".csv");
}

} // namespace oravela
