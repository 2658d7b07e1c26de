#pragma once

#include "core/json/json_read.h"

#include <QDate>

namespace oravela::gallery {

// A busy made-up week of a four-professional clinic, around `day` (clinic dates), for looking at the
// agenda views before the agenda screen exists.
struct AgendaDemoWeek
{
    JsonList appointments;
    JsonList blocks;
    JsonList members;
};

AgendaDemoWeek buildAgendaDemoWeek(const QDate& day, int offsetMinutes);

} // namespace oravela::gallery
