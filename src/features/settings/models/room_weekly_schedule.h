#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace oravela {

// The weekly hours of a room: weekday key → its intervals, an opening window {start, end} and closed
// intervals {start, end, block: true, reason}. A weekday left out is a day the room is closed.
class RoomWeeklySchedule
{
public:
    // monday … sunday.
    static const QStringList& weekdayKeys();

    // The hours of a stored room: its "schedule", else the older "available_days"/"start_time"/"end_time".
    // A new room opens Monday to Friday; every open day gets an opening window (08:00–18:00 when missing).
    static RoomWeeklySchedule fromRoom(const QJsonObject& room, bool creating);

    bool isOpen(const QString& day) const { return m_open.contains(day); }
    QJsonArray intervalsOf(const QString& day) const;
    // What is sent: the open days that have intervals.
    QJsonObject toJson() const;

private:
    void ensureWorkWindow(const QString& day);
    QJsonArray& listOf(const QString& day);

    QList<std::pair<QString, QJsonArray>> m_days;
    QStringList m_open;
};

} // namespace oravela
