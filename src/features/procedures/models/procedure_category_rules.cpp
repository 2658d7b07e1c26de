/*
 * Words a category's defaults, its post-booking badge and its delete question, and builds the body
 * that saves it. The badge's label and tone both depend on opensRecord, so they change together.
 * The body keeps a value that could not be read apart from a typed 0 by sending null.
 */
#include "features/procedures/models/procedure_category_rules.h"

#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace oravela {

namespace {

// A missing, null or unknown action is not "open_record" and therefore shows as "Execução".
bool opensRecord(const QJsonValue& action) { return action.toString() == u"open_record"; }

} // namespace

std::optional<QString> categoryDefaultsText(const QJsonObject& category)
{
    QStringList parts;
    const QJsonValue minutes = category.value(u"duration_minutes");
    // The test is on the type, not the amount: a stored 0 is still shown, while null or a missing
    // value leaves the part out.
    if (minutes.isDouble())
        parts.append(QStringLiteral("%1 min").arg(minutes.toInteger()));
    const QJsonValue price = category.value(u"price_cents");
    if (price.isDouble())
        parts.append(formatCents(price.toInteger()));
    return parts.isEmpty() ? std::nullopt : std::optional(parts.join(QStringLiteral(" · ")));
}

QString postBookingLabel(const QJsonValue& action)
{
    return opensRecord(action) ? QStringLiteral("Prontuário") : QStringLiteral("Execução");
}

BadgeTone postBookingTone(const QJsonValue& action)
{
    return opensRecord(action) ? BadgeTone::info : BadgeTone::success;
}

QJsonObject categoryBody(const QString& name, const QString& minutes, const QString& price)
{
    // Accepts digits alone: " 30 " is trimmed and sent as 30, while "30 min", "1,5" and an empty
    // text are sent as null. It is static so the pattern is built once.
    static const QRegularExpression whole(QStringLiteral("^\\d+$"));
    const QString typedMinutes = minutes.trimmed();
    const std::optional<qint64> cents = AppMasks::parseCurrencyCents(price);
    return QJsonObject { { "name", name.trimmed() },
        { "duration_minutes",
            whole.match(typedMinutes).hasMatch() ? QJsonValue(typedMinutes.toLongLong())
                                                 : QJsonValue(QJsonValue::Null) },
        { "price_cents", cents ? QJsonValue(*cents) : QJsonValue(QJsonValue::Null) } };
}

QString categoryDeleteQuestion(const QJsonObject& category, qsizetype children)
{
    const QString name = category.value(u"name").toString();
    // The count comes from the caller and is not checked against the category's own record.
    if (children > 0)
        return QStringLiteral("Excluir \"%1\" remove a categoria e as %2 subcategorias dela. Deseja continuar?")
            .arg(name)
            .arg(children);
    return QStringLiteral("Deseja excluir \"%1\"?").arg(name);
}

} // namespace oravela
