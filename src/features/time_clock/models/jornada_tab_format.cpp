/*
 * Turns a month's summary into the texts the tab shows: month choices, cards, the list of days,
 * and each day's badge and lines. The functions keep no state between calls and read the JSON
 * leniently, so a missing figure becomes 0 or a placeholder text. Durations go through jornadaHm,
 * and punch times are placed on the clinic's clock before they are written.
 */
#include "features/time_clock/models/jornada_tab_format.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "core/utils/plural_text.h"
#include "features/time_clock/models/jornada_summary_format.h"

#include <QJsonArray>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace oravela {

namespace {

// Fixed to Brazilian Portuguese, so month and weekday names do not follow the system's language.
const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);

double numberOf(const QJsonObject& record, QStringView key) { return record.value(key).toDouble(0); }

qint64 wholeOf(const QJsonObject& record, QStringView key) { return jsonWholePart(record.value(key)).value_or(0); }

// Any type other than the three tested, a missing one included, reads as an entry, "E".
QString shortType(const QString& type)
{
    if (type == u"out")
        return QStringLiteral("S");
    if (type == u"lunch_out")
        return QStringLiteral("S-Alm");
    if (type == u"lunch_in")
        return QStringLiteral("E-Alm");
    return QStringLiteral("E");
}

} // namespace

QList<JornadaMonthOption> jornadaMonthOptions(const QDate& today)
{
    QList<JornadaMonthOption> options;
    // Counting back from the first keeps the day of the month out of the arithmetic. A day in
    // March 2026 gives "2026-03" down to "2025-04".
    const QDate first(today.year(), today.month(), 1);
    for (int back = 0; back < 12; ++back) {
        const QDate month = first.addMonths(-back);
        QString label = portuguese.toString(month, QStringLiteral("MMMM yyyy"));
        // The locale writes month names in lower case; the check keeps the index off an empty
        // string.
        if (!label.isEmpty())
            label[0] = label[0].toUpper();
        options.append({ month.toString(QStringLiteral("yyyy-MM")), label });
    }
    return options;
}

QList<JornadaCard> jornadaCards(const QJsonObject& s)
{
    const bool bank = readText(s, u"schedule_type") == u"bank";
    const qint64 late = wholeOf(s, u"late_days");
    const qint64 absent = wholeOf(s, u"absent_days");
    QList<JornadaCard> cards;
    cards.append({ QStringLiteral("Média de entrada"), readText(s, u"avg_in", QStringLiteral("--:--")),
        late < 1 ? QStringLiteral("sem atrasos no período")
                 : countedText(late, QStringLiteral("dia"), QStringLiteral("dias")) + QStringLiteral(" com atraso"),
        QStringLiteral("login") });
    cards.append({ QStringLiteral("Média de saída"), readText(s, u"avg_out", QStringLiteral("--:--")),
        absent < 1 ? QStringLiteral("sem faltas no período")
                   : countedText(absent, QStringLiteral("falta"), QStringLiteral("faltas")),
        QStringLiteral("logout") });
    // Tested for being a number instead of read through numberOf, because a missing average means
    // no punches, while 0 would show as a real average.
    const QJsonValue average = s.value(u"avg_worked_minutes");
    cards.append({ QStringLiteral("Horas trabalhadas"), jornadaHm(numberOf(s, u"worked_minutes")),
        average.isDouble() ? QStringLiteral("média ") + jornadaHm(average.toDouble()) + QStringLiteral(" em ")
                + countedText(wholeOf(s, u"worked_days"), QStringLiteral("dia"), QStringLiteral("dias"))
                           : QStringLiteral("sem batidas no período"),
        QStringLiteral("timelapse") });
    // Only the bank type has a quota card, so the list holds five cards for it and four otherwise;
    // the balance card is last in both.
    if (bank)
        cards.append({ QStringLiteral("Cota do mês"), jornadaHm(numberOf(s, u"bank_minutes")),
            QStringLiteral("banco de horas"), QStringLiteral("savings") });
    // The value carries its sign, and only a balance below zero marks the card negative; an exact
    // zero shows "+00:00" with the upward icon.
    const double balance = numberOf(s, u"balance_minutes");
    cards.append(
        { bank ? QStringLiteral("Saldo do banco") : QStringLiteral("Saldo do período"), jornadaHm(balance, true),
            (bank ? QStringLiteral("esperado até hoje ") : QStringLiteral("esperado "))
                + jornadaHm(numberOf(s, u"expected_minutes")),
            balance < 0 ? QStringLiteral("trending_down") : QStringLiteral("trending_up"), balance < 0 });
    return cards;
}

QList<QJsonObject> jornadaHistoryDays(const QJsonObject& summary)
{
    QList<QJsonObject> days;
    for (const QJsonObject& day : readList(summary, u"days")) {
        // An absence stays listed through its expected minutes, and work on a day off through its
        // punches; a day with neither is dropped.
        if (!readArray(day, u"punches").isEmpty() || numberOf(day, u"expected_minutes") > 0)
            days.append(day);
    }
    // The order is reversed, not sorted, so newest first depends on the summary listing its days
    // oldest first.
    std::reverse(days.begin(), days.end());
    return days;
}

JornadaDayBadge jornadaDayBadge(const QJsonObject& day)
{
    // The order of the tests sets which state wins: an excused absence shows "Descartado", not
    // "Falta", and an incomplete day that began 12 minutes late shows "Atraso 12 min".
    if (day.value(u"excused").toBool(false))
        return { QStringLiteral("Descartado"), JornadaDayBadge::neutral };
    if (day.value(u"absent").toBool(false))
        return { QStringLiteral("Falta"), JornadaDayBadge::danger };
    if (const qint64 late = wholeOf(day, u"late_minutes"); late >= 1)
        return { QStringLiteral("Atraso ") + QString::number(late) + QStringLiteral(" min"), JornadaDayBadge::gold };
    if (day.value(u"incomplete").toBool(false))
        return { QStringLiteral("Incompleto"), JornadaDayBadge::neutral };
    return { QStringLiteral("Em dia"), JornadaDayBadge::sage };
}

// Only the first ten characters are parsed, so "2026-03-05T00:00:00Z" stays 5 March with no zone
// conversion.
QString jornadaDayHeading(const QJsonObject& day)
{
    // A calendar date: read as written, whatever the zones.
    const QDate date = QDate::fromString(readText(day, u"date").left(10), Qt::ISODate);
    if (!date.isValid())
        return QStringLiteral("—");
    return portuguese.toString(date, QStringLiteral("dd/MM (ddd)"));
}

QString jornadaPunchLine(const QJsonObject& day, const ClinicClock& clock)
{
    QStringList punches;
    for (const QJsonObject& punch : readList(day, u"punches")) {
        const QString label = shortType(readText(punch, u"type"));
        const std::optional<QDateTime> at = serviceClinicTime(punch.value(u"punched_at"), clock);
        // A punch whose time does not read keeps its bare label, so the line still shows that it
        // happened.
        punches.append(at ? label + u' ' + at->toString(QStringLiteral("HH:mm")) : label);
    }
    return punches.isEmpty() ? QStringLiteral("Sem batidas") : punches.join(QStringLiteral(" · "));
}

QString jornadaWorkLine(const QJsonObject& day)
{
    const double expected = numberOf(day, u"expected_minutes");
    const QString done = QStringLiteral("Feito ") + jornadaHm(numberOf(day, u"worked_minutes"));
    // With no expected time the target is left out: 480 of 528 minutes gives "Feito 08:00 de
    // 08:48", and 480 of 0 gives "Feito 08:00".
    return expected > 0 ? done + QStringLiteral(" de ") + jornadaHm(expected) : done;
}

} // namespace oravela
