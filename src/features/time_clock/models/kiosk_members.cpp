/*
 * Filters the kiosk's members, words their punch requirements and edits the PIN as text; each
 * function returns a new value and keeps no state.
 */
#include "features/time_clock/models/kiosk_members.h"

#include "features/time_clock/models/time_clock_status.h"

namespace oravela {

JsonList filteredKioskMembers(const JsonList& members, const QString& search)
{
    const QString needle = search.trimmed().toLower();
    if (needle.isEmpty())
        return members;
    JsonList kept;
    for (const QJsonObject& member : members) {
        // A member without a name reads as empty text, so it shows in the full list but matches no
        // search.
        if (member.value(u"display_name").toString().toLower().contains(needle))
            kept.append(member);
    }
    return kept;
}

QString kioskRequirementLine(const QJsonObject& member)
{
    QStringList parts;
    if (timeClockFlag(member, u"require_selfie"))
        parts.append(QStringLiteral("Selfie obrigatória"));
    if (timeClockFlag(member, u"require_geolocation"))
        parts.append(QStringLiteral("Localização obrigatória"));
    return parts.join(QStringLiteral(" · "));
}

bool kioskMemberNeedsFace(const QJsonObject& member)
{
    return timeClockFlag(member, u"require_face_recognition") && !timeClockFlag(member, u"face_enrolled");
}

QString kioskPinWithDigit(const QString& pin, QChar digit)
{
    // A full PIN or a character that is not a digit returns the PIN unchanged.
    if (pin.size() >= kioskPinMaxDigits || !digit.isDigit())
        return pin;
    return pin + digit;
}

QString kioskPinWithoutLast(const QString& pin) { return pin.isEmpty() ? pin : pin.left(pin.size() - 1); }

// Complete does not mean full: four digits are enough, and a fifth and sixth can still be added.
bool kioskPinComplete(const QString& pin) { return pin.size() >= kioskPinMinDigits; }

} // namespace oravela
