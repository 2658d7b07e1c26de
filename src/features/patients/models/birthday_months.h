#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace oravela {

// The rules of the birthdays dialog that need no widget: which month a tab shows, how months are named
// and how a patient's contact line reads.
namespace BirthdayMonths {

// The month (1-12) `offset` months after `currentMonth`, wrapping into the next year.
int monthAt(int currentMonth, int offset);
// The full Brazilian Portuguese name in lower case ("março").
QString name(int month);
// The name with its first letter in upper case ("Março").
QString capitalizedName(int month);
// The first three letters in upper case ("MAR").
QString mark(int month);
// "neste mês" for the current month's tab, else "em <name>".
QString periodPhrase(bool currentMonthTab, int month);
// "aniversariantes_03.csv".
QString exportFileName(int month);
// Today's birthdays first, each group in the order given.
JsonList todayFirst(const JsonList& patients);
// The day in two digits, "--" when absent.
QString dayText(const QJsonObject& patient);
// "+55 (11) 9…" with the country code defaulting to Brazil's; empty without a phone.
QString phoneText(const QJsonObject& patient);
// One line under the name: the registry icon drawn before it and its text.
struct ContactLine
{
    QString icon;
    QString text;

    bool operator==(const ContactLine&) const = default;
};

// The lines under the name: the phone (phone icon) and the e-mail (mail icon), those the patient has.
QList<ContactLine> contactLines(const QJsonObject& patient);
// "Hoje! 🎉" beside the name of a patient whose birthday is today; empty otherwise.
QString todayMark(const QJsonObject& patient);

} // namespace BirthdayMonths

} // namespace oravela
