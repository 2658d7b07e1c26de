#pragma once

#include "domain/appointments/availability.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

enum class AvailabilityStatus { notChecked, checking, failed, free, issues };

// The form's slot check as shown: the query it is about, whether a check is under way, and the verdict of
// the last one that answered for this query.
struct AvailabilityState
{
    AvailabilityQuery query {};
    bool checking = false;
    std::optional<AvailabilityVerdict> verdict {};

    AvailabilityStatus status() const;
};

// Title of the banner over a verdict with issues: what takes the slot first, and how many more.
QString availabilityBannerTitle(const AvailabilityVerdict& verdict);

} // namespace oravela
