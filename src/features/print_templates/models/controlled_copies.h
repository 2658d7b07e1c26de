#pragma once

#include <QJsonObject>

namespace oravela {

// How many copies of a special-control prescription print, with the clinic's prescription settings they
// were read from (sent back whole when the number changes).
struct ControlledCopies
{
    int copies = 1;
    QJsonObject prescriptions;
};

// From the organisation answer; an answer without "organization", or a count that is not a number, throws
// ResponseTypeError. Only a count of 2 gives two copies.
ControlledCopies readControlledCopies(const QJsonObject& reply);
// The settings section that stores `copies`, the other prescription settings as they were read.
QJsonObject controlledCopiesSection(QJsonObject prescriptions, int copies);

} // namespace oravela
