#pragma once

#include "core/json/json_read.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace oravela {

// The figures of an income statement as the service computed them (cents; missing counts as 0). The client
// never recomputes the result or the margin.
struct FinancialStatementFigures
{
    qint64 revenue = 0;
    qint64 expenses = 0;
    qint64 deductible = 0;
    qint64 nonDeductible = 0;
    qint64 fixed = 0;
    qint64 variable = 0;
    qint64 investments = 0;
    qint64 result = 0;
    double margin = 0;
};

FinancialStatementFigures financialStatementFigures(const QJsonObject& dre);
JsonList statementRevenueRows(const QJsonObject& dre);
JsonList statementExpenseRows(const QJsonObject& dre);
JsonList statementInvestmentRows(const QJsonObject& dre);
// A category row's amount: `amount_cents`, else `total_cents`.
qint64 statementRowCents(const QJsonObject& row);
// Rows with their subcategories gathered under their parent: `_level` 0 alone, 1 a parent's total, 2 its
// members ("Sem subcategoria" for what was booked on the parent itself).
JsonList groupStatementRows(const JsonList& rows);
// "12.5%": one decimal with a point.
QString statementPercentText(double percent);

// A text cell as a spreadsheet reads it safely: a cell that begins with = + - @ (or a tab or carriage
// return) gets a leading apostrophe so it is never taken for a formula; quotes and separators are escaped.
QString neutralCsvCell(const QString& text);
// The income statement as ";"-separated lines joined by CR LF, without a line end after the last one.
QString dreCsv(const QJsonObject& dre);
// The spreadsheet's bytes: the byte-order mark and the UTF-8 of dreCsv.
QByteArray dreCsvBytes(const QJsonObject& dre);
// "dre_" + the period's first day + ".csv"; a first day that is not yyyy-MM-dd gives "dre_periodo.csv".
QString statementFileName(const QJsonObject& dre);

} // namespace oravela
