/*
 * Turns the typed minute texts and the per-row overrides of a further activity into the values
 * that are shown, stepped and booked. One parser reads both minute fields, and each caller then
 * applies its own lower bound: a typed zero counts for the room but not for the professional. The
 * subtitle is built from these same resolvers, so the tile falls back in the same way as the
 * payload.
 */
#include "features/appointment_form/money/models/additional_service.h"

#include "core/utils/member_options.h"

#include <QStringList>

#include <algorithm>

namespace oravela {

namespace {

// Blanks around the number are ignored, but the rest must be one whole number, so "30 min", "1,5"
// and a blank text all give none. A minus sign is accepted, which is why callers check the range
// themselves.
std::optional<int> additionalWholeMinutes(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<QString> validateDurationText(const QString& text, bool zeroAllowed)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<int> minutes = additionalWholeMinutes(text);
    if (!minutes || *minutes < 0)
        return QStringLiteral("Informe a duração em minutos.");
    if (*minutes == 0 && !zeroAllowed)
        return QStringLiteral("Use ao menos 1 minuto na atividade principal.");
    return std::nullopt;
}

int additionalRoomMinutes(const AdditionalService& row)
{
    const std::optional<int> typed = additionalWholeMinutes(row.durationText);
    if (typed && *typed >= 0)
        return *typed;
    // Reached for a blank, unreadable or negative text. This fallback is at least 1, so zero room
    // minutes come only from a typed 0.
    return row.procedureMinutes >= 1 ? row.procedureMinutes : 30;
}

std::optional<int> additionalProfessionalMinutes(const AdditionalService& row)
{
    const std::optional<int> typed = additionalWholeMinutes(row.professionalDurationText);
    return typed && *typed >= 1 ? typed : std::nullopt;
}

// Stays between 0 and 1440: 1430 stepped by 15 gives 1440, and 5 stepped by -15 gives 0.
int steppedMinutes(int minutes, int step) { return std::clamp(minutes + step, 0, 1440); }

int additionalProfessionalStepBase(const AdditionalService& row)
{
    // Uses the typed value even when it is 0, so a field showing 0 steps from 0 and does not jump
    // to the room minutes.
    return additionalWholeMinutes(row.professionalDurationText).value_or(additionalRoomMinutes(row));
}

QString additionalProfessionalName(const AdditionalService& row, const QString& mainProfessional)
{
    return row.professionalOverridden ? row.professionalName : mainProfessional;
}

std::optional<QString> additionalRoom(const AdditionalService& row, const std::optional<QString>& mainRoom)
{
    // An override without a room means no room at all; it does not fall back to the main one.
    return row.roomOverridden ? row.room : mainRoom;
}

QString additionalServiceSubtitle(const AdditionalService& row, const QString& mainProfessional,
    const std::optional<QString>& mainRoom, const JsonList& members)
{
    QString text = QStringLiteral("%1 min em sala").arg(additionalRoomMinutes(row));
    if (const std::optional<int> minutes = additionalProfessionalMinutes(row))
        text += QStringLiteral(" · %1 min c/ profissional").arg(*minutes);
    if (row.planItemId)
        text += QStringLiteral(" · sessão do plano");
    QStringList parts;
    const QString professional = additionalProfessionalName(row, mainProfessional).trimmed();
    if (!professional.isEmpty() && professional != mainProfessional.trimmed())
        parts.append(professionalDisplayName(members, professional));
    const std::optional<QString> room = additionalRoom(row, mainRoom);
    // An absent room differs from a named one, so a row set to no room shows "sem sala" when the
    // main activity has a room.
    if (room != mainRoom)
        parts.append(room.value_or(QStringLiteral("sem sala")));
    if (!parts.isEmpty())
        text += QStringLiteral(" · ") + parts.join(QStringLiteral(" · "));
    return text;
}

} // namespace oravela
