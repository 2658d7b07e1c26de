#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace oravela {

struct AgeParts
{
    int years = 0;
    int months = 0;
    int days = 0;
};

// The age of a birth date (ISO-8601 date or date-time) on `today`; nullopt for no date or a birth date
// beyond the current month.
std::optional<AgeParts> ageParts(const QString& birthDate, QDate today = QDate::currentDate());
// The age in words as the record header shows it (e.g. "1 ano e 3 meses"); empty without a date.
QString formatAge(const QString& birthDate, QDate today = QDate::currentDate());
// The whole years alone from one year on ("34"); else as formatAge.
QString formatAgeToken(const QString& birthDate, QDate today = QDate::currentDate());

} // namespace oravela
