/*
 * Words a missed or cancelled appointment for a list row and drafts the message that invites the
 * patient to book again. The subtitle and the message both take their day from rescheduleDayOf and
 * their wording from noShow, so the two agree on the same row. A status other than "no_show" is
 * worded as a cancellation.
 */
#include "features/reminders/models/reschedule_rows.h"

#include "core/json/json_read.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

namespace oravela {

namespace {

bool noShow(const QJsonObject& row) { return readText(row, u"status") == u"no_show"; }

} // namespace

QString rescheduleDayOf(const QJsonObject& row)
{
    const QString text = readText(row, u"date").trimmed();
    if (text.isEmpty())
        return {};
    // Ten characters is a bare date such as 2026-10-12, which gives "12/10" with no zone involved.
    // An impossible date gives an empty string.
    if (text.size() == 10)
        return QDate::fromString(text, Qt::ISODate).toString(QStringLiteral("dd/MM"));
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        return {};
    // A time without a zone is the clinic's own day as written.
    const bool zoned = moment.timeSpec() != Qt::LocalTime;
    // A zoned moment is counted by its UTC day: 2026-10-12T22:00:00-03:00 is 01:00 UTC on the 13th
    // and gives "13/10", while the same time without an offset gives "12/10".
    return (zoned ? moment.toUTC() : moment).date().toString(QStringLiteral("dd/MM"));
}

QString rescheduleSubtitle(const QJsonObject& row)
{
    QString status = (noShow(row) ? QStringLiteral("Faltou") : QStringLiteral("Cancelou")) + QStringLiteral(" em ")
        + rescheduleDayOf(row);
    const QString time = readText(row, u"time");
    if (!time.isEmpty())
        status += QStringLiteral(" às ") + time;
    QStringList parts;
    for (const QString& part : { status, readText(row, u"procedure"), readText(row, u"professional") }) {
        // Drops empty parts and those beginning with "Sem " and a space, so a "none given" text
        // does not fill the line. The status part always stays, as it begins with "Faltou" or
        // "Cancelou".
        if (!part.isEmpty() && !part.startsWith(QStringLiteral("Sem ")))
            parts.append(part);
    }
    return parts.join(QStringLiteral(" · "));
}

QString reschedulePhone(const QJsonObject& row) { return readText(row, u"phone").trimmed(); }

QString rescheduleMessage(const QJsonObject& row)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Trimming first keeps a leading space from producing an empty first word; a blank name leads
    // to the plain "Oi!".
    const QString first = readText(row, u"patient_name").trimmed().split(spaces).value(0);
    const QString greeting = first.isEmpty() ? QStringLiteral("Oi!") : QStringLiteral("Oi, ") + first + u'!';
    const QString day = rescheduleDayOf(row);
    // Both branches are made QString explicitly so the conditional has one type even if + yields a
    // string-builder expression.
    const QString body = noShow(row)
        ? QString(QStringLiteral("Sentimos sua falta na consulta de ") + day + u'.')
        : QString(QStringLiteral("Vi que a sua consulta de ") + day + QStringLiteral(" foi cancelada."));
    return greeting + u' ' + body + QStringLiteral(" Quer marcar um novo horário?");
}

} // namespace oravela
