#pragma once

#include "core/theme/badge_tone.h"

#include <QString>

class QWidget;

namespace oravela {

class StatusBadge;

// Text and tone of the badges around a patient charge.
struct ChargeBadge
{
    QString text;
    BadgeTone tone = BadgeTone::neutral;

    bool operator==(const ChargeBadge&) const = default;
};

// A charge's status ("received", "confirmed", "failed", "cancelled"; anything else waits).
ChargeBadge chargeStatusBadge(const QString& status);
// An instalment payment's status as the provider names it.
ChargeBadge installmentPaymentBadge(const QString& status);
// A state of the collection schedule ("Feito", "Falhou", "Próxima", "Agendada", anything else).
ChargeBadge dunningTimelineBadge(const QString& state);
// A collection attempt's status in the history line.
ChargeBadge dunningHistoryBadge(const QString& status);
// A chargeback's status.
ChargeBadge chargebackStatusBadge(const QString& status);
// A transfer of the balance to the bank ("done", "failed", "cancelled", "processing"; anything else waits).
ChargeBadge transferStatusBadge(const QString& status);

StatusBadge* makeChargeBadge(const ChargeBadge& badge, QWidget* parent);

} // namespace oravela
