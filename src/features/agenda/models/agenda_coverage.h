#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// Whether the shown day's reminders reach the patients.
struct AgendaCoverageHint
{
    // Appointments without a reminder; none when every one has one.
    std::optional<int> missing {};
    bool noRules = false;
    bool whatsappDown = false;
};

// Missing parts read as nothing missing, rules off and WhatsApp connected.
AgendaCoverageHint readAgendaCoverage(const QJsonObject& answer);
// The chip's text; none when there is nothing to say.
std::optional<QString> agendaCoverageGapLabel(int missing, bool whatsappDown);
QString agendaCoverageTooltip(const AgendaCoverageHint& hint);

} // namespace oravela
