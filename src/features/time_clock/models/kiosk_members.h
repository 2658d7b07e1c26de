#pragma once

#include "core/json/json_read.h"

#include <QString>

namespace oravela {

// The kiosk's list of members ({user_id, display_name, avatar_url, has_pin, the punch rules}).

// Above this many members the kiosk offers a search.
inline constexpr int kioskMembersWithoutSearch = 8;
inline constexpr int kioskPinMinDigits = 4;
inline constexpr int kioskPinMaxDigits = 6;

// The members whose name holds the trimmed search in any letter case (accents compared as written); all
// of them for a blank search.
JsonList filteredKioskMembers(const JsonList& members, const QString& search);
// "Selfie obrigatória · Localização obrigatória", those that apply; empty for neither.
QString kioskRequirementLine(const QJsonObject& member);
// The face check is on and the member has no enrolled face: the kiosk refuses before anything is sent.
bool kioskMemberNeedsFace(const QJsonObject& member);
// The PIN after pressing a digit (a seventh is ignored) or the backspace.
QString kioskPinWithDigit(const QString& pin, QChar digit);
QString kioskPinWithoutLast(const QString& pin);
bool kioskPinComplete(const QString& pin);

} // namespace oravela
