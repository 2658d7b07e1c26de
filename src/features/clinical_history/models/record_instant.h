#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QTimeZone>

#include <optional>

namespace oravela {

class ClinicClock;

// A service instant as milliseconds since the epoch, read as parseServiceInstant reads it. The shapes the
// service writes ("2026-12-18T13:00:00Z", with milliseconds or an offset) are read by hand: the history and
// the procedures tab read thousands of them per redraw, and QDateTime's own reader is slow.
std::optional<qint64> recordInstantMsecs(const QJsonValue& value);

// The clinic's wall-clock time and day of an instant, as ClinicClock::at gives them.
QDateTime recordClinicTime(qint64 msecs, const ClinicClock& clock);
QDate recordClinicDay(qint64 msecs, const ClinicClock& clock);

// The clinic days of many instants, as recordClinicDay gives them. Where the clinic runs on the computer's
// zone each conversion is slow, so the span of instants known to fall on the last day read is kept: from
// that day's first instant up to the latest one read, both at the same UTC offset (no zone changes twice
// in a day, so none changed between them). Beyond it, the stretch between two of the zone's changes that
// holds an instant read is kept too, once the conversion reads the zone's offset at both its ends: its
// days are worked out from that offset.
class RecordDayReader
{
public:
    explicit RecordDayReader(const ClinicClock& clock);

    QDate dayOf(qint64 msecs);

private:
    bool dayBeforeKnown();
    void learnStretch(qint64 msecs, int offset);

    const ClinicClock& m_clock;
    QTimeZone m_zone;
    bool m_zoneRead = false;
    bool m_zoneAgrees = false;
    // Instants from m_stretchFirst up to, not including, m_stretchEnd are read at m_stretchOffset seconds.
    qint64 m_stretchFirst = 0;
    qint64 m_stretchEnd = 0;
    int m_stretchOffset = 0;
    QDate m_day;
    qint64 m_first = 0;
    qint64 m_last = -1;
    int m_offset = 0;
    // Whether m_first is the day's midnight.
    bool m_startsDay = false;
};

} // namespace oravela
