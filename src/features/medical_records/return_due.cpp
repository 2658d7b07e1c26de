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
    // Digits and the word boundary are read in the ASCII sense, as the unit must not run on into letters or
    // digits; letter case is folded for accented letters too. White space also takes the Unicode spaces
    // (no-break and the like) that notes pasted from elsewhere carry.
    static const QString space = QStringLiteral(
        "[\\s\\x{00A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]");
    static const QRegularExpression pattern(
        QStringLiteral("retorn(?:o|ar)%1+(?:em|com|de|após|apos|para|daqui%1+a)?%1*(\\d{1,3})%1*"
                       "(dias?|semanas?|m[eê]s(?:es)?|meses)\\b")
            .arg(space),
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
