#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace oravela {

// When a note says the patient should come back: the due day and the interval as people read it
// ("15 dias", "1 semana", "3 meses").
struct ReturnDue
{
    QDate date;
    QString label;
    bool operator==(const ReturnDue&) const = default;
};

// The first return phrase of a note's plain text (such as "retornar em 10 dias" or "retorno para 6 meses"),
// counted from `from`, the clinic's day of the consultation; none when the text names no
// return or the first one is out of range (1–400 days, 1–57 weeks, 1–13 months). Letter case does not
// matter, accented capitals included.
std::optional<ReturnDue> returnDueFrom(const QString& text, const QDate& from);

} // namespace oravela
