#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace oravela {

struct ChangelogChange
{
    QString type;
    QString description;

    static ChangelogChange fromJson(const QJsonObject& json);
};

// One release's notes in the changelog shipped with the program.
struct ChangelogEntry
{
    QString date;
    QString title;
    QList<ChangelogChange> changes;

    static ChangelogEntry fromJson(const QJsonObject& json);
    // The calendar day of `date`; invalid when it is not one.
    QDate dateTime() const;
};

// Reads a day written as ISO 8601 (a plain date, or the day of a date and time); invalid otherwise.
QDate parseChangelogDate(const QString& text);

} // namespace oravela
