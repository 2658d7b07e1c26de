#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"

#include <QString>

namespace oravela {

struct AcademyBadge
{
    QString text;
    BadgeTone tone;
};

// A track's status: completed whatever its percent, not started below 1 %, else the percent.
AcademyBadge academyTrackBadge(const QJsonObject& track);
int academyProgress(const QJsonObject& track);
QString academyLessonCountText(qint64 count);
// "3 de 8 aulas concluídas": only lessons whose `completed` is exactly true count.
QString academyCompletedText(const JsonList& lessons);
// "Emitido em dd/MM/yyyy" on the clinic's calendar; empty without a readable `issued_at`.
QString academyIssuedText(const QJsonObject& certificate);

} // namespace oravela
