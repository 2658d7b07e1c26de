/*
 * Holds the label, short label and colour of the appointment statuses in one table, and derives an
 * appointment's own colour and service text from its JSON. The status functions go through a
 * single lookup, so they agree on how an unknown code reads. The card colour relies on tables
 * built elsewhere from rooms and services and falls from the most specific source to the least.
 */
#include "domain/appointments/appointment_status.h"

#include "core/utils/color_text.h"

#include <QJsonArray>

namespace oravela {

namespace {

struct AgendaStatusEntry
{
    const char16_t* code;
    const char* label;
    const char* shortLabel;
    QRgb color;
};

// The scheduled entry must stay first, because the lookup falls back to index 0. The order is also
// that of the options offered to the user. Colours are ARGB with a leading FF, fully opaque.
constexpr AgendaStatusEntry agendaStatusEntries[] = {
    { u"scheduled", "Agendado", "Agendado", 0xFF3B82F6 },
    { u"confirmed", "Confirmado", "Confirmado", 0xFF22C55E },
    { u"waiting", "Aguardando atendimento", "Aguardando", 0xFF14B8A6 },
    { u"in_progress", "Em atendimento", "Em atend.", 0xFFF59E0B },
    { u"completed", "Realizado", "Realizado", 0xFF8B5CF6 },
    { u"cancelled", "Cancelado", "Cancelado", 0xFFEF4444 },
    { u"no_show", "Faltou", "Faltou", 0xFF6B7280 },
};

// Unknown and absent codes read as scheduled.
const AgendaStatusEntry& agendaStatusEntryOf(const std::optional<QString>& status)
{
    if (status) {
        for (const AgendaStatusEntry& entry : agendaStatusEntries) {
            if (*status == QStringView(entry.code))
                return entry;
        }
    }
    return agendaStatusEntries[0];
}

} // namespace

QString agendaStatusLabel(const std::optional<QString>& status)
{
    return QString::fromUtf8(agendaStatusEntryOf(status).label);
}

QString agendaStatusShortLabel(const std::optional<QString>& status)
{
    return QString::fromUtf8(agendaStatusEntryOf(status).shortLabel);
}

QRgb agendaStatusColor(const std::optional<QString>& status) { return agendaStatusEntryOf(status).color; }

const QList<AgendaStatusOption>& agendaStatusOptions()
{
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid. The leading option has no code and stands for all statuses.
    static const QList<AgendaStatusOption> options = [] {
        QList<AgendaStatusOption> list { { std::nullopt, QStringLiteral("Todos status"), 0xFF64748B } };
        for (const AgendaStatusEntry& entry : agendaStatusEntries)
            list.append({ QString::fromUtf16(entry.code), QString::fromUtf8(entry.label), entry.color });
        return list;
    }();
    return options;
}

std::optional<QString> appointmentStatusOf(const QJsonObject& appointment)
{
    return readOptionalText(appointment, u"status");
}

std::optional<QColor> appointmentAccentColor(const QJsonObject& appointment, std::optional<QColor> fallback)
{
    // A colour that is absent or does not parse gives way to the fallback, which may itself be
    // empty.
    if (auto parsed = tryParseHexColor(readOptionalText(appointment, u"color")))
        return parsed;
    return fallback;
}

// The appointment's own colour wins, then its service's, then its room's; without any of them the
// caller gets nothing and must choose a colour itself.
std::optional<QColor> appointmentCardColor(
    const QJsonObject& appointment, const AgendaColorTable& roomColors, const AgendaColorTable& serviceColors)
{
    if (auto own = appointmentAccentColor(appointment, std::nullopt))
        return own;
    // The service is normalised like the keys of agendaServiceColors, so " Limpeza " finds
    // "limpeza". The room below is looked up as written, like the keys of agendaRoomColors.
    const QString service = readText(appointment, u"service").trimmed().toLower();
    if (auto found = serviceColors.constFind(service); found != serviceColors.cend()) {
        // A service colour that does not parse is passed over, so the room still gets its turn.
        if (auto parsed = tryParseHexColor(*found))
            return parsed;
    }
    if (auto found = roomColors.constFind(readText(appointment, u"room")); found != roomColors.cend())
        return tryParseHexColor(*found);
    return std::nullopt;
}

QString appointmentServiceLabel(const QJsonObject& appointment, const QString& fallback)
{
    QStringList parts;
    if (const QString service = readOptionalText(appointment, u"service").value_or(QString()).trimmed();
        !service.isEmpty())
        parts.append(service);
    for (const QJsonValue& item : appointment.value(u"plan_stock_labels").toArray()) {
        // Labels that are not text, such as numbers, are converted; null becomes empty and is
        // skipped, which avoids a stray separator.
        const QString text = (item.isString() ? item.toString() : item.toVariant().toString()).trimmed();
        if (!text.isEmpty())
            parts.append(text);
    }
    const QString joined = parts.join(QStringLiteral(" · "));
    // With service "Limpeza" and one label "Flúor" the result is "Limpeza · Flúor"; the fallback
    // is used only when no part is left.
    return joined.isEmpty() ? fallback : joined;
}

} // namespace oravela
