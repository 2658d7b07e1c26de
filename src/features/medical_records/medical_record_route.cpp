/*
 * Turns a route state into the record page's typed address, one key per field. Nothing is checked
 * here: an unknown tab or document kind passes through as written, so whoever reads the field must
 * cope with it.
 */
#include "features/medical_records/medical_record_route.h"

#include "core/routing/route_state.h"

namespace oravela {

MedicalRecordRoute MedicalRecordRoute::fromRouteState(const RouteState& state)
{
    MedicalRecordRoute route;
    route.patientId = state.param(QStringLiteral("id"));
    route.tab = state.query(QStringLiteral("tab"));
    route.documentKind = state.query(QStringLiteral("doc"));
    route.entryId = state.query(QStringLiteral("entry"));
    route.planId = state.query(QStringLiteral("plan"));
    route.appointmentId = state.query(QStringLiteral("appointment"));
    route.recordingSessionId = state.query(QStringLiteral("gravacao"));
    route.cameFrom = state.query(QStringLiteral("de"));
    return route;
}

} // namespace oravela
