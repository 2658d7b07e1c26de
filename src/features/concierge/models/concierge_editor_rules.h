#pragma once

#include "core/json/json_read.h"
#include "domain/concierge/concierge_automation.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace oravela {

// One entry of a variable menu: the label shown and the token put into the text.
struct ConciergeVariable
{
    QString label;
    QString token;

    bool operator==(const ConciergeVariable&) const = default;
};

// The patient's, appointment's and clinic's variables the concierge fills in when it sends a text.
const QList<ConciergeVariable>& conciergeStandardVariables();
// The caller's variables in their order, then the standard ones; a caller's label that is also a standard
// one keeps its place and takes the standard token.
QList<ConciergeVariable> conciergeMenuVariables(const QList<ConciergeVariable>& extra);
QList<ConciergeVariable> conciergeVariablesOf(const QList<QPair<QString, QString>>& pairs);
// "Link do formulário" and "Nome do formulário", offered first in the form moment's messages.
QList<ConciergeVariable> conciergeFormVariables();

// One choice of the timing unit select: "days" or, for form moments, "days:after".
struct ConciergeUnitOption
{
    QString value;
    QString label;

    bool operator==(const ConciergeUnitOption&) const = default;
};

QList<ConciergeUnitOption> conciergeUnitOptions(const ConciergeMomentDef& moment);
// The option of `automation`'s unit (the moment's first when it does not allow it), with the direction
// for form moments.
QString conciergeUnitValue(const ConciergeAutomation& automation, const ConciergeMomentDef& moment);
// Takes a choice of conciergeUnitOptions: the unit and, when it names one, the direction.
void applyConciergeUnit(ConciergeAutomation& automation, const QString& value);
// "Quando", "Antecedência" or "Depois de".
QString conciergeOffsetLabel(const ConciergeMomentDef& moment);
// The AI writes and schedules the messages itself.
bool conciergeIsAuto(const ConciergeAutomation& automation, const ConciergeMomentDef& moment);

// A number field's text as a whole number of digits only (spaces around allowed); nothing for anything else
// ("2 dias", "1,5", "-1").
std::optional<qint64> readWholeNumber(const QString& text);

// The agenda's first active confirmation rule that asks for an answer, if any.
std::optional<QJsonObject> generalConfirmationRule(const JsonList& rules);
// What the procedure's confirmation takes from that rule.
QString generalConfirmationNotice(const QJsonObject& rule);

// "1ª cobrança", "2ª cobrança", ... for a charge counted from 1.
QString conciergeChargeTitle(int number);

} // namespace oravela
