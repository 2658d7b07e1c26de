/*
 * Holds the fixed table of punch types and derives from it how a punch reads on screen and whether
 * it starts a stretch of work. The session test looks the key up in the table, and the
 * confirmation text asks the session test, so a change to a row reaches both.
 */
#include "features/time_clock/models/time_clock_records.h"

#include "core/json/json_read.h"

namespace oravela {

const QList<TimeClockPunchType>& timeClockPunchTypes()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<TimeClockPunchType> types {
        { QStringLiteral("in"), QStringLiteral("Entrada"), QStringLiteral("E"), true, TimeClockTone::sage,
            QStringLiteral("login") },
        { QStringLiteral("out"), QStringLiteral("Saída"), QStringLiteral("S"), false, TimeClockTone::neutral,
            QStringLiteral("logout") },
        { QStringLiteral("lunch_out"), QStringLiteral("Saída para almoço"), QStringLiteral("S-Alm"), false,
            TimeClockTone::gold, QStringLiteral("restaurant") },
        { QStringLiteral("lunch_in"), QStringLiteral("Volta do almoço"), QStringLiteral("E-Alm"), true,
            TimeClockTone::sage, QStringLiteral("restaurant") },
    };
    return types;
}

TimeClockPunchType timeClockPunchType(const QString& key)
{
    for (const TimeClockPunchType& type : timeClockPunchTypes()) {
        if (type.key == key)
            return type;
    }
    // `opensSession` is false here, so an unknown type never starts counting work and is confirmed
    // as "Saída registrada".
    return { QString(), QStringLiteral("—"), QStringLiteral("E"), false, TimeClockTone::neutral,
        QStringLiteral("logout") };
}

bool timeClockOpensSession(const QString& type) { return timeClockPunchType(type).opensSession; }

QString timeClockPunchConfirmation(const QString& type)
{
    return timeClockOpensSession(type) ? QStringLiteral("Entrada registrada") : QStringLiteral("Saída registrada");
}

TimeClockSource timeClockSource(const QString& source)
{
    if (source == u"kiosk")
        return { QStringLiteral("Kiosk"), QStringLiteral("Kiosk (tablet da clínica)") };
    if (source == u"manual")
        return { QStringLiteral("Manual"), QStringLiteral("Lançamento manual") };
    if (source == u"rep")
        return { QStringLiteral("Relógio"), QStringLiteral("Relógio de ponto") };
    return { QStringLiteral("App"), QStringLiteral("Aplicativo") };
}

std::optional<QString> timeClockSelfieId(const QJsonObject& entry)
{
    const std::optional<QString> id = jsonIdAsString(entry.value(u"selfie_stored_file_id"));
    // An empty id becomes none, so a caller has a single case to test for "no selfie".
    return id && !id->isEmpty() ? id : std::nullopt;
}

} // namespace oravela
