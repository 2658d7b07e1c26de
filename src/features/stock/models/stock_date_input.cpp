/*
 * Classifies the text of a date field and gives the range a picker offers. Both readers share one
 * check for real days; the finished reader first expands a short year, then hands the rest to the
 * typing reader and hardens its answer.
 */
#include "features/stock/models/stock_date_input.h"

namespace oravela {

namespace {

StockDateInput stockDateOf(const QDate& date)
{
    if (!date.isValid())
        return { StockDateInput::Kind::invalid, std::nullopt };
    return { StockDateInput::Kind::date, date };
}

} // namespace

StockDateInput readStockDateTyping(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Only ten characters are judged as a date: "31/02/2025" is invalid, while "31/02/20" is still
    // being typed.
    if (trimmed.size() == 10)
        return stockDateOf(QDate::fromString(trimmed, QStringLiteral("dd/MM/yyyy")));
    return { StockDateInput::Kind::typing, std::nullopt };
}

StockDateInput readStockDateFinished(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The century goes in before the last two digits, so "05/03/27" is read as "05/03/2027".
    if (trimmed.size() == 8) {
        // Two-digit years belong to this century, never to 1900.
        const QDate date
            = QDate::fromString(trimmed.left(6) + QStringLiteral("20") + trimmed.mid(6), QStringLiteral("dd/MM/yyyy"));
        return stockDateOf(date);
    }
    const StockDateInput typed = readStockDateTyping(trimmed);
    // No more typing will come, so an unfinished text turns invalid; an empty field stays empty.
    if (typed.kind == StockDateInput::Kind::typing)
        return { StockDateInput::Kind::invalid, std::nullopt };
    return typed;
}

StockDateRange stockPeriodRange(QDate today)
{
    return { QDate(today.year() - 6, 1, 1), QDate(today.year() + 6, 1, 1) };
}

} // namespace oravela
