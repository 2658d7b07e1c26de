/*
 * Walks a JSON value and replaces each text that starts with "@" by a date counted from one
 * moment. The walk goes down arrays and objects, and a marked text is sent by its prefix to one of
 * four resolvers, whose results are kept in a hash for the next time the same mark turns up. The
 * moment and the clinic's day are set at construction and do not change, so a kept result stays
 * right as long as the object lives. A mark whose shape no resolver recognises comes back with its
 * text unchanged.
 */
#include "relative_dates.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace oravela::dev {

RelativeDates::RelativeDates(QDateTime now, int clinicOffsetSeconds)
    : m_now(std::move(now))
    , m_today(m_now.toOffsetFromUtc(clinicOffsetSeconds).date())
{
}

QJsonValue RelativeDates::resolve(const QJsonValue& value) const { return changed(value).value_or(value); }

// The day is part of the key because one instant can fall on two dates: 01:30 UTC on 10 May is
// still 9 May at an offset of -10800 seconds.
QString RelativeDates::key() const { return m_now.toString(Qt::ISODateWithMs) + u' ' + m_today.toString(Qt::ISODate); }

// Only the values that change are written back: rewriting every value of the demo data cost more than
// reading it.
std::optional<QJsonValue> RelativeDates::changed(const QJsonValue& value) const
{
    if (value.isString()) {
        const QString text = value.toString();
        if (!text.startsWith(u'@'))
            return std::nullopt;
        // The demo repeats the same few hundred marks; each is worked out once per load.
        auto known = m_resolved.constFind(text);
        // A const call may write to the hash here, so threads sharing one object need a lock
        // around it.
        if (known == m_resolved.constEnd())
            known = m_resolved.insert(text, resolveText(text));
        // A text with "@" counts as changed even when its resolver gave it back as written.
        return QJsonValue(*known);
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        bool any = false;
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (std::optional<QJsonValue> item = changed(array.at(i))) {
                array.replace(i, *item);
                any = true;
            }
        }
        // With no marked text inside, the parent is told of no change and skips writing this array
        // back.
        return any ? std::optional<QJsonValue>(array) : std::nullopt;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        // Changes are gathered first and inserted after the loop, because inserting while
        // iterating would invalidate the iterator.
        QList<QPair<QString, QJsonValue>> changes;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (std::optional<QJsonValue> member = changed(it.value()))
                changes.append({ it.key(), *member });
        }
        if (changes.isEmpty())
            return std::nullopt;
        for (const auto& [key, member] : changes)
            object.insert(key, member);
        return object;
    }
    return std::nullopt;
}

// Each prefix is cut off by its length, so "@today-40d" reaches day() as "-40d". The date form has
// no word of its own and must be tried last, as it takes whatever is left.
QString RelativeDates::resolveText(const QString& text) const
{
    if (!text.startsWith(u'@'))
        return text;
    if (text.startsWith(u"@now"))
        return instant(text.mid(4));
    if (text.startsWith(u"@today"))
        return day(text.mid(6));
    if (text.startsWith(u"@week"))
        return weekTime(text.mid(5));
    return date(text.mid(1));
}

QString RelativeDates::instant(const QString& offset) const
{
    static const QRegularExpression pattern(QStringLiteral("^(?:([+-]\\d+)([dhm]))?$"));
    const QRegularExpressionMatch match = pattern.match(offset);
    if (!match.hasMatch())
        return QStringLiteral("@now") + offset;
    // A bare "@now" matches with empty captures. It must leave here, since front() below needs a
    // non-empty unit.
    if (match.captured(1).isEmpty())
        return m_now.toString(Qt::ISODate);
    const qint64 amount = match.captured(1).toLongLong();
    const QChar unit = match.captured(2).front();
    // With now at 2025-03-10 12:00 UTC, "-9d" gives 1 March 12:00, and "-45m" adds -2700 seconds
    // for 11:15.
    const QDateTime moved = unit == u'd' ? m_now.addDays(amount) : m_now.addSecs(amount * (unit == u'h' ? 3600 : 60));
    return moved.toString(Qt::ISODate);
}

QString RelativeDates::day(const QString& offset) const
{
    static const QRegularExpression pattern(QStringLiteral("^(?:([+-]\\d+)d)?$"));
    const QRegularExpressionMatch match = pattern.match(offset);
    if (!match.hasMatch())
        return QStringLiteral("@today") + offset;
    // A bare "@today" leaves the capture empty, which converts to 0 and so adds no days.
    return m_today.addDays(match.captured(1).toLongLong()).toString(Qt::ISODate);
}

QString RelativeDates::weekTime(const QString& pattern) const
{
    static const QRegularExpression shape(QStringLiteral("^([+-]\\d+)dT(\\d{2}):(\\d{2})([+-])(\\d{2}):(\\d{2})$"));
    static const QRegularExpression dayShape(QStringLiteral("^([+-]\\d+)d$"));
    if (const QRegularExpressionMatch day = dayShape.match(pattern); day.hasMatch()) {
        // dayOfWeek() runs from Monday 1 to Sunday 7, and the remainder by 7 turns Sunday into 0.
        // On Wednesday 12 March 2025 it is 3, so the week starts on 9 March and "+1d" is 10 March.
        return m_today.addDays(-(m_today.dayOfWeek() % 7) + day.captured(1).toLongLong()).toString(Qt::ISODate);
    }
    const QRegularExpressionMatch match = shape.match(pattern);
    const QTime time(match.captured(2).toInt(), match.captured(3).toInt());
    // Both tests are needed: without a match the empty captures make a valid 00:00, while "25:00"
    // fits the pattern but is no time.
    if (!match.hasMatch() || !time.isValid())
        return QStringLiteral("@week") + pattern;
    const int sign = match.captured(4) == u"-" ? -1 : 1;
    const int offset = sign * (match.captured(5).toInt() * 3600 + match.captured(6).toInt() * 60);
    // The week is the one the clinic is living, which may differ from UTC's around midnight.
    const QDate today = m_now.toOffsetFromUtc(offset).date();
    // At 02:00 UTC on Sunday 16 March 2025 it is still Saturday the 15th at -03:00, so this gives
    // 9 March and not the 16th.
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
    const QDate day = sunday.addDays(match.captured(1).toLongLong());
    return QDateTime(day, time, Qt::OffsetFromUTC, offset).toString(Qt::ISODate);
}

QString RelativeDates::date(const QString& pattern) const
{
    // On 10 March 2025, "@1992-MM-21" gives 1992-03-21 and "@1965-MM-DD+3d" gives 1965-03-13. The
    // offset has no effect on a date that names both its month and its day.
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})-(MM|\\d{2})-(DD|\\d{2})(?:([+-]\\d+)d)?$"));
    const QRegularExpressionMatch match = shape.match(pattern);
    if (!match.hasMatch())
        return u'@' + pattern;
    // An offset moves the day whose month and day stand in: birthdays later this week stay later this week.
    const QDate today = m_today.addDays(match.captured(4).toLongLong());
    const int year = match.captured(1).toInt();
    const int month = match.captured(2) == u"MM" ? today.month() : match.captured(2).toInt();
    const int day = match.captured(3) == u"DD" ? today.day() : match.captured(3).toInt();
    // A birthday of 29 February falls on the 28th in other years.
    const int lastDay = QDate(year, month, 1).daysInMonth();
    // The cap serves other short months too: on the 31st, "@1990-04-DD" gives 1990-04-30.
    return QDate(year, month, std::min(day, lastDay)).toString(Qt::ISODate);
}

} // namespace oravela::dev
