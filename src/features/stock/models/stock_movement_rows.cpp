/*
 * Turns stock movement records into display rows by adding formatted texts beside the raw values.
 * stockMovementRows walks the list once and passes each field through a small formatter for text,
 * quantity or type label, so a view can show the added keys as they are. Nothing is kept between
 * calls except the constant label table.
 */
#include "features/stock/models/stock_movement_rows.h"

#include "core/time/service_instant.h"
#include "features/stock/stock_numbers.h"

namespace oravela {

namespace {

// QJsonValue::toString gives an empty string for a number, so numbers go through QVariant: a batch
// number stored as 12 shows as "12", not as a dash. Text made only of spaces counts as missing,
// while other text keeps its outer spaces.
QString stockMovementText(const QJsonValue& value)
{
    const QString text = value.isDouble() ? value.toVariant().toString() : value.toString();
    return text.trimmed().isEmpty() ? QStringLiteral("—") : text;
}

QString stockMovementQuantity(const QJsonValue& value)
{
    // A value that cannot be read as a quantity falls back to its own text, so it stays visible in
    // the row.
    const std::optional<qint64> thousandths = stockThousandths(value);
    return thousandths ? formatStockThousandths(*thousandths) : stockMovementText(value);
}

} // namespace

QString stockMovementTypeLabel(const QString& type)
{
    static const QHash<QString, QString> labels { { QStringLiteral("in"), QStringLiteral("Entrada") },
        { QStringLiteral("out"), QStringLiteral("Saída") }, { QStringLiteral("adjustment"), QStringLiteral("Ajuste") },
        { QStringLiteral("loss"), QStringLiteral("Perda") }, { QStringLiteral("expiry"), QStringLiteral("Vencimento") },
        { QStringLiteral("return"), QStringLiteral("Devolução") },
        { QStringLiteral("transfer"), QStringLiteral("Transferência") },
        { QStringLiteral("consumption"), QStringLiteral("Uso em atendimento") },
        { QStringLiteral("sale"), QStringLiteral("Venda") } };
    return labels.value(type, type);
}

JsonList stockMovementRows(const JsonList& movements)
{
    JsonList rows;
    int index = 0;
    for (QJsonObject movement : movements) {
        // The made-up id is the row's position counted over the whole list: if only the third
        // movement lacks an id, it becomes "movement-2".
        if (!movement.contains(u"id"))
            movement.insert("id", QStringLiteral("movement-%1").arg(index));
        ++index;
        const std::optional<QDateTime> at = serviceClinicTime(movement.value(u"created_at").toString());
        movement.insert("_at", at ? at->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QStringLiteral("—"));
        movement.insert("_type", stockMovementTypeLabel(movement.value(u"type").toString()));
        movement.insert("_quantity", stockMovementQuantity(movement.value(u"quantity")));
        movement.insert("_previous", stockMovementQuantity(movement.value(u"previous_quantity")));
        movement.insert("_new", stockMovementQuantity(movement.value(u"new_quantity")));
        for (const char* key :
            { "batch_number", "reason", "notes", "patient_name", "professional_name", "procedure_name" })
            movement.insert(
                QStringLiteral("_") + QLatin1String(key), stockMovementText(movement.value(QLatin1String(key))));
        movement.insert("_user", stockMovementText(movement.value(u"user").toObject().value(u"name")));
        rows.append(movement);
    }
    return rows;
}

} // namespace oravela
