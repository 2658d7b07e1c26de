#pragma once

#include <QString>

namespace oravela {

// Removes secrets from a text bound for the call log, support diagnostics or a crash report: bearer tokens
// and "Authorization" values, values of keys that name a token, password, secret or certificate (in JSON,
// queries, forms and "key: value" texts), the token of a public page's address ("/convite/<token>",
// "/pesquisa/<token>", ...) or of a public endpoint's path, JWTs and long opaque token-like runs. Each
// becomes "[redacted]"; the rest of the text stays readable.
QString redactSecrets(QString text);

} // namespace oravela
