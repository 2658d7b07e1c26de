#pragma once

#include "core/theme/badge_tone.h"

#include <QJsonValue>
#include <QString>

class QWidget;

namespace oravela {

class ClinicClock;
class StatusBadge;

struct TicketStatusLook
{
    QString text;
    BadgeTone tone;
};

// A status the program does not know (or none) reads as an open ticket.
TicketStatusLook ticketStatusLook(const QString& status);
StatusBadge* ticketStatusBadge(const QString& status, QWidget* parent);
// "dd/MM/yyyy HH:mm" on the clinic's clock; empty for anything that is no instant.
QString formatTicketDate(const QJsonValue& value, const ClinicClock& clock);
// The ticket's number as the service sent it (a number or a text); empty otherwise.
QString ticketNumberText(const QJsonValue& value);

} // namespace oravela
