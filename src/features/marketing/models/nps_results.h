#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <array>
#include <optional>

namespace oravela {

// Where a score stands: 9 and 10 promote, 7 and 8 are passive, the rest detract.
enum class NpsBand { promoter, passive, detractor };

NpsBand npsScoreBand(qint64 score);

// The survey's NPS read as its quality zone: the hint under the figure and the band whose colour it takes
// (from 50 the promoters' colour, below 0 the detractors').
struct NpsZone
{
    QString hint;
    NpsBand band;
};

NpsZone npsZone(qint64 nps);

// A number of the results: its whole part, 0 when missing or unreadable.
qint64 npsWholeNumber(const QJsonValue& value);

// "13%" for 1 of 8: halves away from zero; "0%" without answers.
QString npsPercentText(qint64 count, qint64 total);

// The answers per score 0 to 10; none with fewer than eleven entries, entries past the eleventh ignored.
std::optional<std::array<qint64, 11>> npsDistribution(const QJsonObject& results);

// "QR code", "Kiosk" or "Link" for every other source.
QString npsChannelLabel(const QString& source);

} // namespace oravela
