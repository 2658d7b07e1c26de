/*
 * Pure rules of the cash-closing report: periods, labels, the reading of service dates, file names
 * and the notice for a cut list. They keep no state, and today's date is passed in.
 */
#include "features/revenue/models/cash_closing_rules.h"

#include "core/json/json_read.h"
#include "core/utils/payment_methods.h"

#include <QRegularExpression>

namespace oravela {

std::pair<QDate, QDate> cashClosingRange(const QString& key, QDate today, std::pair<QDate, QDate> current)
{
    if (key == u"day")
        return { today, today };
    // Both ends count, so six days back makes seven: 10 March gives 4 to 10 March.
    if (key == u"days7")
        return { today.addDays(-6), today };
    if (key == u"month") {
        const QDate first(today.year(), today.month(), 1);
        // The day before the next month's first is the last day at any month length: February 2024
        // ends on the 29th.
        return { first, first.addMonths(1).addDays(-1) };
    }
    return current;
}

QString cashClosingMethodLabel(const QString& code)
{
    if (code == u"unknown")
        return QStringLiteral("Não informada");
    if (code == u"cash")
        return QStringLiteral("Dinheiro");
    return paymentMethodLabel(code).value_or(QStringLiteral("Não informada"));
}

std::optional<QDate> cashClosingServiceDay(const QJsonValue& value)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const std::optional<QString> text = optionalText(value);
    if (!text || !shape.match(*text).hasMatch())
        return std::nullopt;
    // The pattern checks only the shape: "2025-02-30" passes it but is no real day, so it gives
    // none.
    const QDate day = QDate::fromString(*text, Qt::ISODate);
    return day.isValid() ? std::optional(day) : std::nullopt;
}

std::pair<QDate, QDate> cashClosingExportPeriod(const QJsonObject& data, QDate from, QDate to)
{
    const std::optional<QDate> start = cashClosingServiceDay(data.value(u"from"));
    const std::optional<QDate> end = cashClosingServiceDay(data.value(u"to"));
    // Both or neither, so a service date is never paired with an asked one.
    if (start && end)
        return { *start, *end };
    return { from, to };
}

QString cashClosingFileBase(bool sold, QDate from, QDate to)
{
    return (sold ? QStringLiteral("vendas") : QStringLiteral("fechamento-de-caixa")) + u'_' + from.toString(Qt::ISODate)
        + u'_' + to.toString(Qt::ISODate);
}

std::optional<QString> cashClosingMoreText(bool sold, qsizetype count)
{
    // Exactly 100 rows give no notice; 101 do. The texts below spell out the 100, so they must
    // change together with the constant.
    if (count <= cashClosingShownRows)
        return std::nullopt;
    const QString total = QString::number(count);
    return sold
        ? QStringLiteral("Mostrando 100 de ") + total + QStringLiteral(" vendas. O arquivo exportado inclui todas.")
        : QStringLiteral("Mostrando 100 de ") + total + QStringLiteral(" registros. O arquivo exportado inclui todos.");
}

} // namespace oravela
