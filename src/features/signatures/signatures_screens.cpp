/*
 * Binds the names of the signature screens to factories that build each one from a screen request.
 * Values in the route's path and query are read here and handed to the constructors, and every new
 * screen passes through navigating() together with the request's go.
 */
#include "features/signatures/signatures_screens.h"

#include "core/screens/screen_registry.h"
#include "features/signatures/screens/digital_signature_form_screen.h"
#include "features/signatures/screens/digital_signatures_screen.h"
#include "features/signatures/screens/public_sign_screen.h"
#include "features/signatures/screens/public_verify_screen.h"
#include "features/signatures/screens/signature_requests_screen.h"

namespace oravela {

void registerSignaturesScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("DigitalSignaturesScreen"),
        [](const ScreenRequest& r, QWidget* parent) { return navigating(new DigitalSignaturesScreen(parent), r.go); });
    registry.add(QStringLiteral("DigitalSignatureFormScreen"), [](const ScreenRequest& r, QWidget* parent) {
        DigitalSignatureFormInputs inputs;
        // An empty id leaves requestId at its default: "/assinaturas/novo" has no id in its path,
        // while "/assinaturas/12" gives "12".
        if (const QString id = r.state.param(QStringLiteral("id")); !id.isEmpty())
            inputs.requestId = id;
        inputs.patientId = r.state.query(QStringLiteral("patient_id"));
        inputs.title = r.state.query(QStringLiteral("title"));
        // The inputs are moved into the form, so nothing may read them after this line.
        return navigating(new DigitalSignatureFormScreen(std::move(inputs), parent), r.go);
    });
    registry.add(QStringLiteral("SignatureRequestsScreen"),
        [](const ScreenRequest& r, QWidget* parent) { return navigating(new SignatureRequestsScreen(parent), r.go); });
    registry.add(QStringLiteral("PublicSignScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new PublicSignScreen(r.state.query(QStringLiteral("token")), parent), r.go);
    });
    // The hash comes from the path, whereas the signing page above takes its token from the query.
    registry.add(QStringLiteral("PublicVerifyScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new PublicVerifyScreen(r.state.param(QStringLiteral("hash")), parent), r.go);
    });
}

} // namespace oravela
