/*
 * Builds the short texts of a patient tile: a contact line with masking and a shortened row of
 * tags. The clock passed in supplies today's date for the contact line.
 */
#include "features/patients/models/patient_tile_texts.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"

namespace oravela {

namespace {

constexpr int patientShownTail = 4;
constexpr int patientShownTags = 2;

} // namespace

QString patientMaskedValue(const QString& text)
{
    if (text.isEmpty())
        return {};
    // A fixed four stars, so "12" and "1234" look alike and their length stays hidden. Eleven
    // characters give seven stars and the last four.
    if (text.size() <= patientShownTail)
        return QString(patientShownTail, u'*');
    return QString(text.size() - patientShownTail, u'*') + text.right(patientShownTail);
}

QString patientTileContactLine(const QJsonObject& patient, PatientContactRights rights, const ClinicClock& clock)
{
    QStringList parts;
    const QString phone = patient.value(u"phone").toString();
    const QString email = patient.value(u"email").toString();
    if (!phone.isEmpty())
        parts.append(rights.phone ? AppMasks::formatPhone(phone) : patientMaskedValue(phone));
    else if (!email.isEmpty())
        parts.append(rights.email ? email : patientMaskedValue(email));
    if (const std::optional<QDate> last = serviceClinicDay(patient.value(u"last_appointment_at"), clock)) {
        const bool thisYear = last->year() == clock.today().year();
        parts.append(QStringLiteral("últ. ") + last->toString(thisYear ? u"dd/MM" : u"dd/MM/yy"));
    }
    return parts.join(u" · ");
}

QStringList patientTagChipTexts(const QStringList& tags)
{
    QStringList chips = tags.mid(0, patientShownTags);
    // Five tags give two chips and "+3"; exactly two give no counter.
    if (tags.size() > patientShownTags)
        chips.append(QStringLiteral("+%1").arg(tags.size() - patientShownTags));
    return chips;
}

} // namespace oravela
