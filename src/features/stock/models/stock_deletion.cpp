/*
 * Builds the Portuguese texts around deleting a stock item and picks the lots that still hold
 * stock. The functions are independent of each other but read quantities the same way, as
 * thousandths, with an unreadable or missing one counted as 0. Text parts are gathered in a list
 * and joined last, so an absent part leaves no stray separator.
 */
#include "features/stock/models/stock_deletion.h"

#include "core/time/service_instant.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QJsonArray>
#include <QStringList>

namespace oravela {

namespace {

QString stockDeletionAddressee(const QStringList& names)
{
    if (names.isEmpty())
        return QStringLiteral("Quem tem permissão para excluir");
    if (names.size() == 1)
        return names.first();
    // The last name is joined with "e" and the others with commas, giving "A, B e C". The empty
    // and single lists must be handled first, as this form needs two names.
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + names.last();
}

qint64 stockDeletionThousandths(const QJsonValue& value) { return stockThousandths(value).value_or(0); }

} // namespace

QString stockDeletionResultMessage(const QJsonObject& answer)
{
    if (answer.value(u"executed").toBool())
        return QStringLiteral("Exclusão realizada.");
    QStringList names;
    for (const QJsonValue& name : answer.value(u"approvers").toArray()) {
        // Blank and non-text approvers are left out before counting, because the count chooses
        // between singular and plural verbs below.
        if (name.isString() && !name.toString().trimmed().isEmpty())
            names.append(name.toString().trimmed());
    }
    const QString who = stockDeletionAddressee(names);
    // With no names the general phrase "Quem tem permissão para excluir" stands in, and it takes
    // the singular like a single name.
    const bool many = names.size() > 1;
    return who + (many ? QStringLiteral(" receberam") : QStringLiteral(" recebeu"))
        + QStringLiteral(" a solicitação no sininho. ") + who
        + (many ? QStringLiteral(" abrem") : QStringLiteral(" abre"))
        + QStringLiteral(" este item para aprovar ou negar; até lá, o item fica congelado.");
}

QString stockKitContentSummary(const JsonList& components, const QJsonValue& kitsInStock)
{
    const qint64 kits = stockDeletionThousandths(kitsInStock);
    QStringList parts;
    // mid() takes what there is when the kit has fewer than six components.
    for (const QJsonObject& entry : components.mid(0, 6)) {
        const QJsonObject component = entry.value(u"component").toObject();
        const QString name = component.value(u"name").toString().trimmed();
        const QString unit = component.value(u"unit").toString().trimmed();
        const qint64 product = stockDeletionThousandths(entry.value(u"quantity")) * kits;
        // Both operands are thousandths, so one scale is divided away: 0.5 per kit in 3 kits is
        // 500 * 3000 = 1500000, which gives 1500, or 1.5 units. Adding half with the product's
        // sign rounds halves away from zero, since the division itself truncates.
        const qint64 total = (product + (product >= 0 ? 500 : -500)) / 1000;
        parts.append((name.isEmpty() ? QStringLiteral("Insumo") : name) + QStringLiteral(" +")
            + formatStockThousandths(total) + u' ' + (unit.isEmpty() ? QStringLiteral("un") : unit));
    }
    QString summary = parts.join(QStringLiteral(" · "));
    // The dots tell the reader that components beyond the sixth were left out.
    if (components.size() > 6)
        summary += QStringLiteral(" · ...");
    return summary;
}

QString stockLotLine(const QJsonObject& lot, const QString& unit)
{
    QStringList parts;
    // A batch number that is not text counts as missing, the same as a blank one.
    const QString number
        = lot.value(u"batch_number").isString() ? lot.value(u"batch_number").toString().trimmed() : QString();
    parts.append(number.isEmpty() ? QStringLiteral("Sem número de lote") : QStringLiteral("Lote ") + number);
    parts.append(formatStockThousandths(stockDeletionThousandths(lot.value(u"quantity"))) + u' ' + unit);
    const QJsonValue expiry = lot.value(u"expiry_date");
    if (!expiry.isNull() && !expiry.isUndefined()) {
        const std::optional<QDate> day = parseServiceDate(expiry);
        // An expiry that does not parse is shown as the service sent it instead of being hidden.
        parts.append(QStringLiteral("Val: ")
            + (day ? day->toString(QStringLiteral("dd/MM/yyyy")) : expiry.toVariant().toString()));
    }
    if (lot.value(u"brand").isString() && !lot.value(u"brand").toString().isEmpty())
        parts.append(lot.value(u"brand").toString());
    // A cost that cannot be read leaves its part out, so the line does not claim a cost of zero.
    if (stockMicros(lot.value(u"unit_cost")))
        parts.append(formatStockUnitCost(lot.value(u"unit_cost")));
    return parts.join(QStringLiteral(" · "));
}

JsonList stockLotsWithBalance(const JsonList& lots)
{
    JsonList kept;
    for (const QJsonObject& lot : lots) {
        // A lot whose quantity is missing or unreadable counts as 0 and is dropped with the empty
        // ones.
        if (stockDeletionThousandths(lot.value(u"quantity")) > 0)
            kept.append(lot);
    }
    return kept;
}

} // namespace oravela
