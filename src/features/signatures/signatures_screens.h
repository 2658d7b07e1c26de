#pragma once

namespace oravela {

class ScreenRegistry;

// "DigitalSignaturesScreen" ("/assinaturas"), "DigitalSignatureFormScreen" ("/assinaturas/novo" and
// "/assinaturas/:id"), "SignatureRequestsScreen" ("/solicitacoes-assinatura") and the public
// "PublicSignScreen" ("/assinar") and "PublicVerifyScreen" ("/verificar/:hash", "/v/:hash").
void registerSignaturesScreens(ScreenRegistry& registry);

} // namespace oravela
