/*
 * Words a stored substitution, checks the form for a new one and builds the body to send.
 * refusal() has to come before body(), which checks nothing itself.
 */
#include "features/agenda_settings/models/temporary_assignments.h"

#include <QStringList>

namespace oravela::temporary_assignments {

namespace {

QString dayText(const QJsonValue& value)
{
    const QString text = value.toString();
    // The first ten characters are enough, so "2025-03-10T00:00:00" reads as 10/03/2025. A text
    // that is no date is shown as it came.
    QDate day = QDate::fromString(text.left(10), Qt::ISODate);
    return day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : text;
}

// Whole-number ids go as numbers, the others as they came.
QJsonValue idValue(const QString& id)
{
    bool whole = false;
    // Fails on letters and on numbers beyond 64 bits, which then stay text: "42" goes as the
    // number 42, "a42" as it is.
    const qint64 number = id.toLongLong(&whole);
    return whole ? QJsonValue(number) : QJsonValue(id);
}

} // namespace

QString subtitle(const QJsonObject& assignment)
{
    QStringList period;
    for (const char* key : { "start_date", "end_date" }) {
        const QString text = dayText(assignment.value(QLatin1String(key)));
        // A missing date leaves just the other one, without the arrow.
        if (!text.isEmpty())
            period.append(text);
    }
    QStringList parts;
    if (!period.isEmpty())
        parts.append(period.join(QStringLiteral(" → ")));
    const QString reason = assignment.value(u"reason").toString().trimmed();
    if (!reason.isEmpty())
        parts.append(reason);
    return parts.join(QStringLiteral(" · "));
}

std::optional<QString> refusal(const QString& original, const QString& substitute, QDate start, QDate end)
{
    // Comes before the comparison because two empty choices are equal too, and would get the wrong
    // message.
    if (original.isEmpty() || substitute.isEmpty())
        return QStringLiteral("Selecione titular e substituto.");
    if (original == substitute)
        return QStringLiteral("Titular e substituto devem ser diferentes.");
    if (!start.isValid() || !end.isValid())
        return QStringLiteral("Informe o período.");
    // Equal dates pass, which allows a substitution of a single day.
    if (end < start)
        return QStringLiteral("O fim deve ser depois do início.");
    return std::nullopt;
}

QJsonObject body(const QString& original, const QString& substitute, QDate start, QDate end, const QString& reason)
{
    return QJsonObject { { "original_user_id", idValue(original) }, { "substitute_user_id", idValue(substitute) },
        { "start_date", start.toString(Qt::ISODate) }, { "end_date", end.toString(Qt::ISODate) },
        { "reason", reason.trimmed() } };
}

} // namespace oravela::temporary_assignments
