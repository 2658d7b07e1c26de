#pragma once

#include "core/json/json_read.h"

#include <QString>

namespace oravela {

class ClinicClock;

struct FollowUpCategory
{
    QString key;
    QString title;
    QString icon;
};

// The categories of a consultation's follow-ups, in the board's order.
const QList<FollowUpCategory>& followUpCategories();
// The card's title for the width of its header row.
QString followUpBoardTitle(int headerWidth);
// Whether the header row is wide enough for the long title and the "Recolher"/"Ver" word.
bool followUpHeaderIsRoomy(int headerWidth);
// The follow-ups of one category, in list order.
JsonList followUpsOf(const JsonList& followUps, const QString& category);
// The row's text: the follow-up, then "  ·  gravação de dd/MM" (the recording's clinic day) when known.
QString followUpLine(const QJsonObject& followUp, const ClinicClock& clock);
// What follows the text when the recording's day is known ("  ·  gravação de dd/MM"), else empty.
QString followUpRecordingSuffix(const QJsonObject& followUp, const ClinicClock& clock);
// The instructions of a category as a list to paste: "- text" per line.
QString followUpsCopyText(const JsonList& followUps, const QString& category);

} // namespace oravela
