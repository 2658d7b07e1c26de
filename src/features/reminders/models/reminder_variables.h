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

// Whether the follow-ups still speak of a "consulta" while the message no longer does (whole words, any
// case, Unicode letters count as word letters: "consultório" is another word).
bool chargeStillSaysConsulta(bool requiresResponse, const QString& message, const QStringList& followUps);

} // namespace oravela
