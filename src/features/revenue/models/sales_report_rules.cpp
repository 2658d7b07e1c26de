/*
 * Turns the JSON records of a sales report into the texts, colours and bar lengths a screen shows.
 * The functions keep no state and can be called in any order; the entry label borrows the quantity
 * text, and the cost line reads its amounts through one shared helper. An amount that is absent or
 * does not read counts as zero, so a bad record shortens or drops a text instead of stopping the
 * report. An empty optional means there is nothing to show.
 */
#include "features/revenue/models/sales_report_rules.h"

#include "core/time/service_instant.h"
#include "core/utils/color_text.h"
#include "core/utils/money_text.h"
#include "core/utils/payment_methods.h"

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

qint64 salesCents(const QJsonObject& record, QStringView key) { return jsonWholePart(record.value(key)).value_or(0); }

} // namespace

QString salesQuantityLabel(double quantity)
{
    // Infinity equals its own floor, so the finite check has to come along. 2.0 gives "2" and 1.5
    // gives "1,50"; from 1e15 up even whole values take the two-decimal form.
    if (std::isfinite(quantity) && std::floor(quantity) == quantity && std::abs(quantity) < 1e15)
        return QString::number(quantity, 'f', 0);
    return QString::number(quantity, 'f', 2).replace(u'.', u',');
}

QString salesPercentText(double percent)
{
    if (!std::isfinite(percent))
        percent = 0;
    return QString::number(percent, 'f', 1) + u'%';
}

QString salesEntryLabel(const QJsonObject& line, bool sold)
{
    QStringList parts;
    const QString patient = readText(line, u"patient_name").trimmed();
    parts.append(patient.isEmpty() ? QStringLiteral("Sem paciente") : patient);
    const QString source = readText(line, u"source_label").trimmed();
    if (!source.isEmpty())
        parts.append(source);
    if (sold) {
        const double quantity = readDouble(line, u"quantity");
        // A quantity of 1 or less adds nothing to the label, so 0.5 is left out just like 1.
        if (quantity > 1)
            parts.append(salesQuantityLabel(quantity) + u'x');
    } else if (const std::optional<QString> method = paymentMethodLabel(readOptionalText(line, u"payment_method"))) {
        parts.append(*method);
    }
    // The total is looked at only when there is a number: 2 of 6 reads "parcela 2/6", 2 alone
    // reads "parcela 2".
    const QJsonValue number = line.value(u"installment_number");
    if (!number.isUndefined() && !number.isNull()) {
        QString installment = QStringLiteral("parcela ") + QString::number(jsonWholePart(number).value_or(0));
        const QJsonValue total = line.value(u"installment_total");
        if (!total.isUndefined() && !total.isNull())
            installment += u'/' + QString::number(jsonWholePart(total).value_or(0));
        parts.append(installment);
    }
    if (const std::optional<QDate> day = serviceClinicDay(line.value(u"date")))
        parts.append(day->toString(QStringLiteral("dd/MM/yyyy")));
    return parts.join(QStringLiteral(" · "));
}

std::optional<SalesCostLine> salesCostLine(const QJsonObject& item, const QString& label)
{
    // No line at all without a cost. A cost of 3000 on a sale of 10000 leaves a margin of 70%; a
    // cost of 12000 on the same sale gives -20% and sets the flag, as does a sale without value,
    // which would otherwise be a division by zero.
    const qint64 cost = salesCents(item, u"cost_cents");
    if (cost < 1)
        return std::nullopt;
    const qint64 total = salesCents(item, u"total_cents");
    QString text = label + u' ' + formatCents(cost);
    if (total < 1)
        return SalesCostLine { text + QStringLiteral(" · sem valor de venda"), true };
    const double margin = double(total - cost) / double(total) * 100.0;
    text += QStringLiteral(" · margem ") + QString::number(std::round(margin), 'f', 0) + u'%';
    return SalesCostLine { text, margin < 0 };
}

std::optional<QColor> salesNodeColor(const QJsonValue& color)
{
    const std::optional<QString> text = optionalText(color);
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    const QColor grey = QColor::fromRgba(0xFF9E9E9E);
    // "#" stands for an opaque alpha byte before hexadecimal digits; a text without it is a decimal number
    // of the colour's bits (so "E53935" is no colour at all).
    if (text->contains(u'#'))
        return tryParseHexColor(text).value_or(grey);
    const QString digits = text->trimmed();
    bool read = false;
    // Only plain digits are parsed, so a sign or a letter ends in grey, and so does a number too
    // large for 64 bits. The low 32 bits are kept with their alpha: 4293212469 is 0xFFE53935, an
    // opaque red, while 255 is a fully transparent blue.
    const quint64 bits = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })
        ? digits.toULongLong(&read, 10)
        : 0;
    return read ? QColor::fromRgba(QRgb(bits & 0xFFFFFFFFu)) : grey;
}

double salesBarFraction(qint64 nodeCents, qint64 grandTotalCents)
{
    if (grandTotalCents < 1)
        return 0;
    // The clamp keeps a negative category at an empty bar and one larger than the total at a full
    // bar.
    return std::clamp(double(nodeCents) / double(grandTotalCents), 0.0, 1.0);
}

std::optional<QString> salesMoreLinesText(qint64 count, qsizetype received)
{
    // 12 lines counted and 5 received leave 7; a count at or below what was received gives no
    // text.
    const qint64 more = count - qint64(received);
    if (more < 1)
        return std::nullopt;
    return QStringLiteral("e mais ") + QString::number(more)
        + (more == 1 ? QStringLiteral(" linha") : QStringLiteral(" linhas"));
}

} // namespace oravela
