#pragma once

#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

struct PatientFormSendStatus
{
    QString label;
    BadgeTone tone;
};

// A filled form counts as filled whatever else its status says.
PatientFormSendStatus patientFormSendStatus(const QJsonObject& send);
// "dd/MM/yyyy" of an ISO instant, or empty when it is missing or unreadable.
QString patientFormSendDay(const QJsonValue& value);
// "Enviado 01/02/2026 · Cobrança … · Preenchido …", the known dates only.
QString patientFormSendDates(const QJsonObject& send);
// The text of one answer: "—" for none, lists as "[a, b]".
QString patientFormAnswerText(const QJsonValue& answer);

} // namespace oravela
