#pragma once

#include <QString>

namespace oravela {

class ClinicClock;

// When an audited action happened, as a short text on the clinic's clock: "agora há pouco", "há 5 min",
// "hoje 14:05", "ontem 09:30" (the clinic's previous calendar day) or "03/11/2026 18:40". An empty text
// gives ""; a text that is not an instant comes back unchanged.
QString auditRelativeOrDate(const QString& text, const ClinicClock& clock);
// The same on the signed-in clinic's clock.
QString auditRelativeOrDate(const QString& text);

} // namespace oravela
