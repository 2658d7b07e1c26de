#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// The clinic times of instant texts, each text read once: a view that gets the same records again (a
// reload, a realtime change, the next paint) finds them here instead of reading the text again. A change
// of the clinic's offset starts over.
class ClinicTimeMemo
{
public:
    explicit ClinicTimeMemo(const ClinicClock& clock);

    // The record's `key` as clinicTimeOf reads it.
    std::optional<QDateTime> timeOf(const QJsonObject& record, QStringView key);

private:
    const ClinicClock& m_clock;
    std::optional<int> m_offset;
    QHash<QString, std::optional<QDateTime>> m_times;
};

} // namespace oravela
