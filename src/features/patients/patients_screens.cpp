/*
 * Registers factories for the patient screens under fixed names. Each factory turns the request's
 * path or query values into constructor arguments, builds the screen under the given parent and
 * passes it through navigating() with the request's go callback.
 */
#include "features/patients/patients_screens.h"

#include "core/screens/screen_registry.h"
#include "features/patients/screens/patient_form_screen.h"
#include "features/patients/screens/patients_screen.h"
#include "features/patients/screens/public_patient_registration_screen.h"

namespace oravela {

void registerPatientsScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("PatientsScreen"), [](const ScreenRequest& r, QWidget* parent) {
        PatientsRouteValues route;
        route.createdFrom = r.state.query(QStringLiteral("created_from"));
        route.createdTo = r.state.query(QStringLiteral("created_to"));
        route.sort = r.state.query(QStringLiteral("sort"));
        route.order = r.state.query(QStringLiteral("order"));
        // Only link=cadastro sets this; any other value, or none, leaves it false.
        route.openRegistrationLink = r.state.query(QStringLiteral("link")) == u"cadastro";
        return navigating(new PatientsScreen(route, parent), r.go);
    });
    registry.add(QStringLiteral("PatientFormScreen"), [](const ScreenRequest& r, QWidget* parent) {
        PatientFormInputs inputs;
        // Without an id in the route patientId stays unset, and the form then creates a patient
        // instead of editing one.
        if (const QString id = r.state.param(QStringLiteral("id")); !id.isEmpty())
            inputs.patientId = id;
        return navigating(new PatientFormScreen(std::move(inputs), parent), r.go);
    });
    registry.add(QStringLiteral("PublicPatientRegistrationScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new PublicPatientRegistrationScreen(r.state.param(QStringLiteral("token")), parent), r.go);
    });
}

} // namespace oravela
