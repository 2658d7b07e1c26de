#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonValue>

#include <optional>

namespace oravela::dev {

// Dates of the demo data written relative to the moment the data is loaded, so the demo stays current:
//   "@now", "@now-9d", "@now+2h", "@now-45m"  an instant (UTC, ISO 8601) that far from now;
//   "@today", "@today-40d", "@today+5d"       a day (yyyy-MM-dd) that far from today;
//   "@1992-MM-21", "@1965-MM-DD"             a date whose "MM" / "DD" are today's month / day;
//   "@week+1d"                               a day of the current Sunday-to-Saturday week;
//   "@week+1dT08:30-03:00"                   a wall-clock time at that offset on a day of that week
//                                            (the week as reckoned at that offset).
// "Today" is the clinic's day, which is not the UTC day during the clinic's last hours before midnight.
// Any other text is kept as written.
class RelativeDates
{
public:
    RelativeDates(QDateTime now, int clinicOffsetSeconds);

    // The value with every marked text inside it (at any depth) replaced by its date.
    QJsonValue resolve(const QJsonValue& value) const;
    // What the resolved dates depend on: two with the same key resolve every text alike.
    QString key() const;

private:
    std::optional<QJsonValue> changed(const QJsonValue& value) const;
    QString resolveText(const QString& text) const;
    QString instant(const QString& offset) const;
    QString day(const QString& offset) const;
    QString date(const QString& pattern) const;
    QString weekTime(const QString& pattern) const;

    QDateTime m_now;
    QDate m_today; // the clinic's day at m_now
    mutable QHash<QString, QString> m_resolved; // mark → its date at m_now
};

} // namespace oravela::dev
