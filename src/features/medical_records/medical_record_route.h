#pragma once

#include <QString>

#include <optional>

namespace oravela {

struct RouteState;

// What the address of a patient's clinical record says: the patient and the optional query keys other
// screens link with ("tab", "doc", "entry", "plan", "appointment", "gravacao") and where it came from ("de").
struct MedicalRecordRoute
{
    QString patientId;
    std::optional<QString> tab;
    // First panel of the documents tab: "prescricao", "exames", "dieta", "laudo" or "atestado".
    std::optional<QString> documentKind;
    // Financial entry the financial tab opens on.
    std::optional<QString> entryId;
    // Treatment plan the treatment tab opens on.
    std::optional<QString> planId;
    // Appointment whose procedures the procedures tab brings into view.
    std::optional<QString> appointmentId;
    // Recording session the recordings tab opens.
    std::optional<QString> recordingSessionId;
    // "ficha" when opened from the patient page.
    std::optional<QString> cameFrom;

    static MedicalRecordRoute fromRouteState(const RouteState& state);
};

} // namespace oravela
