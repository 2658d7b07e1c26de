/*
 * Converts a day between its stored segments and the editor's outline, with minutes since midnight
 * as the form in between. Reading keeps the spans that parse, sorts and merges them, and shows the
 * gaps as breaks. Writing goes the other way: it cuts the work span at its breaks and returns an
 * error for an outline that cannot be stored. Both directions check times through the same span
 * parser, as does the weekly total.
 */
#include "features/time_clock/models/jornada_schedule_shape.h"

#include <QRegularExpression>

#include <algorithm>

namespace oravela {

namespace {

// Minutes since midnight, with `start` below `end` in each span built here.
struct MinuteSpan
{
    int start;
    int end;
};

// Equal times or an end before the start (22:00 to 06:00) give none, so no span is empty or
// crosses midnight.
std::optional<MinuteSpan> spanOf(const QString& start, const QString& end)
{
    const std::optional<int> from = timeToMinutes(start);
    const std::optional<int> to = timeToMinutes(end);
    if (!from || !to || *from >= *to)
        return std::nullopt;
    return MinuteSpan { *from, *to };
}

QString segmentTime(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    return {};
}

// The stored segments of a day that read, in time order.
QList<MinuteSpan> storedSpans(const QJsonValue& storedDay)
{
    QList<MinuteSpan> spans;
    for (const QJsonValue& element : storedDay.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject segment = element.toObject();
        if (const std::optional<MinuteSpan> span
            = spanOf(segmentTime(segment.value(u"start")), segmentTime(segment.value(u"end"))))
            spans.append(*span);
    }
    // The merge in jornadaDayFromSegments compares each span only with the last one kept, which
    // works only in start order.
    std::stable_sort(
        spans.begin(), spans.end(), [](const MinuteSpan& a, const MinuteSpan& b) { return a.start < b.start; });
    return spans;
}

QString outsideDayError(const QString& label, const JornadaDayEntry& pause, const JornadaDayEntry& day)
{
    return label + QStringLiteral(": o intervalo ") + pause.start + QStringLiteral("–") + pause.end
        + QStringLiteral(" está fora do horário do dia (") + day.start + QStringLiteral("–") + day.end
        + QStringLiteral(").");
}

QJsonObject segmentObject(int start, int end)
{
    return QJsonObject { { QStringLiteral("start"), jornadaHmText(start) },
        { QStringLiteral("end"), jornadaHmText(end) } };
}

} // namespace

std::optional<int> timeToMinutes(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch match = shape.match(text->trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    // 24:00 is let through as the end of a day and gives 1440, which jornadaHmText writes back as
    // "24:00".
    if (minutes >= 60 || hours > 24 || (hours == 24 && minutes > 0))
        return std::nullopt;
    return hours * 60 + minutes;
}

QString jornadaHmText(int minutes)
{
    // Rounds the hours down for negative minutes too, to match a remainder kept within 0 to 59: -1
    // gives hour -1 and minute 59.
    const int hours = minutes >= 0 ? minutes / 60 : -((59 - minutes) / 60);
    const int rest = ((minutes % 60) + 60) % 60;
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

const QList<JornadaWeekday>& jornadaWeekdays()
{
    static const QList<JornadaWeekday> days {
        { QStringLiteral("1"), QStringLiteral("Segunda-feira") },
        { QStringLiteral("2"), QStringLiteral("Terça-feira") },
        { QStringLiteral("3"), QStringLiteral("Quarta-feira") },
        { QStringLiteral("4"), QStringLiteral("Quinta-feira") },
        { QStringLiteral("5"), QStringLiteral("Sexta-feira") },
        { QStringLiteral("6"), QStringLiteral("Sábado") },
        { QStringLiteral("0"), QStringLiteral("Domingo") },
    };
    return days;
}

// Qt numbers Monday 1 to Sunday 7, so the remainder changes only Sunday, to "0".
QString jornadaWeekdayKey(const QDate& date) { return QString::number(date.dayOfWeek() % 7); }

QList<JornadaDayEntry> jornadaDayFromSegments(const QJsonValue& storedDay)
{
    const QList<MinuteSpan> spans = storedSpans(storedDay);
    if (spans.isEmpty())
        return {};
    // Merged first, so a segment inside another (08–18 with 09–10) neither shortens the day nor makes a
    // break of its own.
    QList<MinuteSpan> merged { spans.first() };
    for (qsizetype i = 1; i < spans.size(); ++i) {
        // The comparison includes equality, so 08:00–12:00 and 12:00–18:00 join instead of leaving
        // a break of no length.
        if (spans[i].start <= merged.last().end)
            merged.last().end = std::max(merged.last().end, spans[i].end);
        else
            merged.append(spans[i]);
    }
    // The work span comes first, then the breaks: 08:00–12:00 and 13:00–18:00 give 08:00–18:00
    // with a break 12:00–13:00.
    QList<JornadaDayEntry> outline { { jornadaHmText(merged.first().start), jornadaHmText(merged.last().end), false } };
    for (qsizetype i = 1; i < merged.size(); ++i)
        outline.append({ jornadaHmText(merged[i - 1].end), jornadaHmText(merged[i].start), true });
    return outline;
}

JornadaSegments jornadaSegmentsFromDay(const QList<JornadaDayEntry>& outline, const QString& label)
{
    // The first entry that is not a break sets the day's span. Without one the result has no
    // segments and no error, which means a day off.
    const auto work
        = std::find_if(outline.cbegin(), outline.cend(), [](const JornadaDayEntry& entry) { return !entry.isBreak; });
    if (work == outline.cend())
        return {};
    const std::optional<MinuteSpan> day = spanOf(work->start, work->end);
    if (!day)
        return { {}, label + QStringLiteral(": horário do dia inválido.") };
    QList<MinuteSpan> pauses;
    for (const JornadaDayEntry& entry : outline) {
        if (!entry.isBreak)
            continue;
        const std::optional<MinuteSpan> pause = spanOf(entry.start, entry.end);
        if (!pause)
            return { {}, label + QStringLiteral(": intervalo inválido.") };
        // A break that only touches an edge is outside too: 12:00–13:00 is refused for a day
        // starting at 13:00. One that partly overlaps is clamped below.
        if (pause->end <= day->start || pause->start >= day->end)
            return { {}, outsideDayError(label, entry, *work) };
        pauses.append({ std::max(pause->start, day->start), std::min(pause->end, day->end) });
    }
    std::stable_sort(
        pauses.begin(), pauses.end(), [](const MinuteSpan& a, const MinuteSpan& b) { return a.start < b.start; });
    QJsonArray segments;
    int cursor = day->start;
    // `cursor` is where unassigned time begins. For 08:00–18:00 with breaks 12:00–13:00 and
    // 12:30–14:00, the first break closes 08:00–12:00, the second adds nothing and moves the
    // cursor to 14:00, and 14:00–18:00 remains.
    for (const MinuteSpan& pause : std::as_const(pauses)) {
        if (cursor < pause.start)
            segments.append(segmentObject(cursor, pause.start));
        // The maximum keeps a break nested in an earlier one from moving the cursor back and
        // turning break time into work.
        cursor = std::max(cursor, pause.end);
    }
    if (cursor < day->end)
        segments.append(segmentObject(cursor, day->end));
    if (segments.isEmpty())
        return { {}, label + QStringLiteral(": os intervalos cobrem todo o horário do dia.") };
    return { segments, std::nullopt };
}

int jornadaWeeklyMinutes(const QJsonValue& schedule)
{
    int minutes = 0;
    const QJsonObject week = schedule.toObject();
    for (auto day = week.constBegin(); day != week.constEnd(); ++day) {
        // Reads days as the outline does, so a segment skipped there adds nothing here.
        for (const MinuteSpan& span : storedSpans(day.value()))
            minutes += span.end - span.start;
    }
    return minutes;
}

} // namespace oravela
