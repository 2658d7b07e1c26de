#include "features/medical_records/return_due.h"

#include <QRegularExpression>

namespace oravela {

namespace {

QString returnDueLabel(int count, const QString& one, const QString& many)
{
    return count == 1 ? QString(QStringLiteral("1 ") + one) : QString(QString::number(count) + u' ' + many);
}

} // namespace

std::optional<ReturnDue> returnDueFrom(const QString& text, const QDate& from)
{
    // Digits, spaces and the word boundary are read in the ASCII sense, as the unit must not run on into
    // letters or digits; letter case is folded for accented letters too.
    static const QRegularExpression pattern(
        QStringLiteral("retorn(?:o|ar)\\s+(?:em|com|de|após|apos|para|daqui\\s+a)?\\s*(\\d{1,3})\\s*"
                       "(dias?|semanas?|m[eê]s(?:es)?|meses)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch() || !from.isValid())
        return std::nullopt;
    const int count = match.captured(1).toInt();
    const QString unit = match.captured(2).toLower();
    if (unit.startsWith(u"dia")) {
        if (count < 1 || count > 400)
            return std::nullopt;
        return ReturnDue { from.addDays(count), returnDueLabel(count, QStringLiteral("dia"), QStringLiteral("dias")) };
    }
    if (unit.startsWith(u"semana")) {
        if (count < 1 || count > 57)
            return std::nullopt;
        return ReturnDue { from.addDays(7 * qint64(count)),
            returnDueLabel(count, QStringLiteral("semana"), QStringLiteral("semanas")) };
    }
    if (count < 1 || count > 13)
        return std::nullopt;
    // QDate keeps the day, or the target month's last day when that month is shorter.
    return ReturnDue { from.addMonths(count), returnDueLabel(count, QStringLiteral("mês"), QStringLiteral("meses")) };
}

} // namespace oravela
