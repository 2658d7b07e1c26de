/*
 * Turns months and patient JSON into the texts and order of the birthdays dialog. The month texts
 * build on name, and contactLines takes its phone from phoneText. Missing values give empty or
 * placeholder text instead of an error.
 */
#include "features/patients/models/birthday_months.h"

#include "core/utils/app_masks.h"

#include <QLocale>

namespace oravela::BirthdayMonths {

// The remainder of a negative number is negative in C++, hence the added 12 and second remainder.
// From January, offset -1 gives -1, then 11, then month 12; from November, offset 3 gives 13, then
// 1, then month 2.
int monthAt(int currentMonth, int offset) { return ((currentMonth - 1 + offset) % 12 + 12) % 12 + 1; }

QString name(int month)
{
    static const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return brazil.standaloneMonthName(month, QLocale::LongFormat).toLower();
}

QString capitalizedName(int month)
{
    QString text = name(month);
    // QLocale has no name for a month outside 1 to 12, and an empty text has no first letter to
    // change.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString mark(int month) { return name(month).left(3).toUpper(); }

QString periodPhrase(bool currentMonthTab, int month)
{
    return currentMonthTab ? QStringLiteral("neste mês") : QStringLiteral("em ") + name(month);
}

QString exportFileName(int month)
{
    return QStringLiteral("aniversariantes_%1.csv").arg(month, 2, 10, QLatin1Char('0'));
}

JsonList todayFirst(const JsonList& patients)
{
    JsonList today;
    JsonList others;
    // A missing or non-boolean is_today counts as false.
    for (const QJsonObject& patient : patients)
        (patient.value(u"is_today").toBool() ? today : others).append(patient);
    return today + others;
}

QString dayText(const QJsonObject& patient)
{
    const QJsonValue day = patient.value(u"day");
    // Only a JSON number counts: 7 becomes "07", while the text "7" gives "--".
    if (!day.isDouble())
        return QStringLiteral("--");
    return QStringLiteral("%1").arg(day.toInt(), 2, 10, QLatin1Char('0'));
}

QString phoneText(const QJsonObject& patient)
{
    const QString phone = patient.value(u"phone").toString();
    if (phone.isEmpty())
        return {};
    const QString code = patient.value(u"phone_country_code").toString();
    return (code.isEmpty() ? QStringLiteral("+55") : code) + u' ' + AppMasks::formatPhone(phone);
}

QList<ContactLine> contactLines(const QJsonObject& patient)
{
    QList<ContactLine> lines;
    if (const QString phone = phoneText(patient); !phone.isEmpty())
        lines.append({ QStringLiteral("call"), phone });
    if (const QString email = patient.value(u"email").toString(); !email.isEmpty())
        lines.append({ QStringLiteral("mail"), email });
    return lines;
}

QString todayMark(const QJsonObject& patient)
{
    return patient.value(u"is_today").toBool() ? QStringLiteral("Hoje! 🎉") : QString();
}

} // namespace oravela::BirthdayMonths
