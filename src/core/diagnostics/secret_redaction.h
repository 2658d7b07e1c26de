#pragma once

#include <QString>

namespace oravela {

// Removes secrets from a text bound for the call log, support diagnostics or a crash report: bearer tokens
// and "Authorization" or cookie values whatever their scheme, values of keys or labels that name a token,
// password, secret, API key, certificate, two-factor or confirmation code, card number or security code
// ("CVV", "CVC2 987", "Código de segurança: 987"; in JSON, queries, forms and "key: value" or "key = value"
// texts, up to the end of the line when the value may hold spaces), the code and state of an address's
// query, the user part of an address ("https://ana:pw@host", "https://t0ken@host", "//ana:pw@host"), the
// token of a public page's address ("/convite/<token>", "/pesquisa/<token>", ...) or of a public endpoint's
// path, JWTs, long opaque token-like runs, card numbers (grouped by blanks of any width, dashes, slashes or
// underscores, mixed, or by dots) and CPF numbers ("123.456.789-09" or eleven digits). Secrets are
// also found when percent-encoded. Each secret becomes "[redacted]"; the rest of the text is left exactly as
// it was given. Any length works.
QString redactSecrets(QString text);

} // namespace oravela
