#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace oravela {

// One entry of the variable menu: what it reads and the placeholder it inserts.
struct ReminderVariable
{
    QString label;
    QString text;
};

// The menu's entries in order; "Data" stands where `reminderDateFormats` open, and the confirmation link
// comes last only while the rule carries the link.
QList<ReminderVariable> reminderVariables(bool withConfirmationLink);
QList<ReminderVariable> reminderDateFormats();
QStringList reminderEmojis();

// True when a smart rule's message dropped the word "consulta" but a follow-up kept it (whole words in any
// case; accented letters are word letters, so "consultório" is a different word).
bool chargeStillSaysConsulta(bool requiresResponse, const QString& message, const QStringList& followUps);

} // namespace oravela
