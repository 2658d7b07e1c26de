#pragma once

#include <QString>

namespace oravela {

// Removes secrets from a text bound for the call log, support diagnostics or a crash report: bearer tokens
// and "Authorization" or cookie values whatever their scheme, values of keys that name a token, password,
// secret, API key, certificate, two-factor or confirmation code, card number or CVV (in JSON, queries, forms
// and "key: value" or "key = value" texts, up to the end of the line when the value may hold spaces), the
// code and state of an address's query, the token of a public page's address ("/convite/<token>",
// "/pesquisa/<token>", ...) or of a public endpoint's path, JWTs, long opaque token-like runs and card
// numbers. Percent-encoded text is decoded first. Each secret becomes "[redacted]"; the rest of the text
// stays readable. Any length works.
QString redactSecrets(QString text);

} // namespace oravela
