#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace oravela {

class ClinicClock;

// Which contact data the signed-in user may read in the clear.
struct PatientContactRights
{
    bool phone = false;
    bool email = false;
};

// Hides all but the last four characters; a short value hides completely.
QString patientMaskedValue(const QString& text);

// The compact tile's first line: the phone (else the e-mail), masked without the right, then the last
// appointment's clinic day ("últ. dd/MM", with the year when it is not this year). Empty when neither.
QString patientTileContactLine(const QJsonObject& patient, PatientContactRights rights, const ClinicClock& clock);

// The chips a tag list shows: the first two, then "+N" for the rest.
QStringList patientTagChipTexts(const QStringList& tags);

} // namespace oravela
