#pragma once

#include "core/theme/badge_tone.h"
#include "core/widgets/data/app_badge.h"
#include "features/time_clock/models/time_clock_records.h"
#include "features/time_clock/models/time_clock_status.h"

#include <QJsonObject>

namespace oravela {

BadgeTone timeClockBadgeTone(TimeClockTone tone);
// A badge with an icon of the registry, drawn in the tone's text colour.
AppBadge* newTimeClockBadge(const QString& label, TimeClockTone tone, const QString& icon, QWidget* parent);
// The punch type's label, tone and icon ("—" for an unknown type).
AppBadge* newPunchTypeBadge(const QString& type, QWidget* parent);
// "Fora", "Dentro", "Em almoço".
AppBadge* newPunchStateBadge(PunchState state, QWidget* parent);

// The service's verdict on where a punch was made, with the place icon.
class TimeClockLocationBadge : public AppBadge
{
    Q_OBJECT

public:
    explicit TimeClockLocationBadge(const QJsonObject& entry, QWidget* parent = nullptr);
};

} // namespace oravela
