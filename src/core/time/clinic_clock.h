#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>

#include <functional>
#include <optional>

namespace oravela {

// Times as the clinic reads them. A receptionist's computer can sit in another time zone, so anything
// shown or typed as clinic time goes through here, never through the computer's local time.
//
// A clinic wall-clock value is a QDateTime whose calendar fields read as the clinic's clock: flagged UTC
// when the clinic has an offset, local time when it has none.
class ClinicClock : public Notifier
{
    Q_OBJECT

public:
    using InstantSource = std::function<QDateTime()>;

    explicit ClinicClock(QObject* parent = nullptr);

    // Minutes east of UTC (-180 for UTC−3); nullopt when the clinic has none and local time applies.
    std::optional<int> offsetMinutes() const { return m_offsetMinutes; }
    void setOffsetMinutes(std::optional<int> minutes);

    // Replaces the source of the current instant (tests fix it); an empty function restores the real one.
    void setInstantSource(InstantSource source);

    QDateTime currentInstant() const;
    QDateTime at(const QDateTime& instant) const;
    QDateTime now() const { return at(currentInstant()); }
    QDate today() const { return now().date(); }
    // The instant of a clinic wall-clock value; milliseconds are dropped.
    QDateTime toUtc(const QDateTime& wallClock) const;

private:
    std::optional<int> m_offsetMinutes;
    InstantSource m_instantSource;
};

// The offset a signed-in user's map gives the clock: `tenant.timezone_offset_minutes` truncated to whole
// minutes when it is a number; nullopt for anything else (no user, no tenant, no number).
std::optional<int> clinicOffsetFromUser(const QJsonObject& user);

extern const Provider<ClinicClock> clinicClockProvider;

} // namespace oravela
