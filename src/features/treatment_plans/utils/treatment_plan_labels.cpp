/*
 * Turns the stored status and duration of a plan into Portuguese text. The duration unit comes
 * from the protocol first, and it decides which number is read and which singular or plural noun
 * follows it.
 */
#include "features/treatment_plans/utils/treatment_plan_labels.h"

#include "core/json/json_read.h"

namespace oravela {

namespace {

// Tells an absent or null number apart from a stored 0, which the months fallback below depends
// on.
std::optional<qint64> planDurationNumber(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return readInt(record, key);
}

} // namespace

QString planStatusLabel(const std::optional<QString>& status)
{
    if (!status)
        return QStringLiteral("—");
    static const QList<std::pair<QString, QString>> labels { { QStringLiteral("draft"), QStringLiteral("Rascunho") },
        { QStringLiteral("active"), QStringLiteral("Ativo") },
        { QStringLiteral("completed"), QStringLiteral("Concluído") },
        { QStringLiteral("interrupted"), QStringLiteral("Interrompido") },
        { QStringLiteral("cancelled"), QStringLiteral("Cancelado") },
        { QStringLiteral("expired"), QStringLiteral("Expirado") } };
    for (const auto& [key, label] : labels) {
        if (key == *status)
            return label;
    }
    // An empty but present status also ends here and gives an empty text, not the dash.
    return *status;
}

QString treatmentPlanDurationUnit(const QJsonObject& protocol)
{
    // toString() gives an empty text for a value that is not a string, which falls through to
    // months.
    const QString unit = protocol.value(u"duration_unit").toString();
    if (unit == u"weeks" || unit == u"days")
        return unit;
    return QStringLiteral("months");
}

std::optional<QString> treatmentPlanDurationLabel(const QJsonObject& plan)
{
    const QJsonObject protocol = readMap(plan, u"protocol");
    const QString unit = treatmentPlanDurationUnit(protocol);
    std::optional<qint64> number;
    QString one;
    QString many;
    if (unit == u"days") {
        number = planDurationNumber(protocol, u"duration_days");
        one = QStringLiteral("dia");
        many = QStringLiteral("dias");
    } else if (unit == u"weeks") {
        number = planDurationNumber(protocol, u"duration_weeks");
        one = QStringLiteral("semana");
        many = QStringLiteral("semanas");
    } else {
        // `validity_months` null with `duration_months` 6 gives "6 meses"; a stored
        // `validity_months` of 0 stops the fallback, so there is no label.
        number = planDurationNumber(plan, u"validity_months");
        if (!number)
            number = planDurationNumber(protocol, u"duration_months");
        one = QStringLiteral("mês");
        many = QStringLiteral("meses");
    }
    if (!number || *number < 1)
        return std::nullopt;
    return QString::number(*number) + u' ' + (*number == 1 ? one : many);
}

} // namespace oravela
