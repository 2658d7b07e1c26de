/*
 * Answers which paths are public by looking them up in one fixed table, through ruleFor(). The
 * OAuth callback question is answered from its own list.
 */
#include "core/routing/public_routes.h"

namespace oravela {

namespace {

struct PublicRule
{
    const char* text;
    bool prefix; // "begins" rather than "is"
    bool sessionAgnostic;
};

// Prefix entries end in "/", so "/verificar/" does not take in "/verificar-email", and "/convite"
// without a further segment is not public.
constexpr PublicRule publicRules[] = {
    { "/login", false, false },
    { "/cadastro", false, false },
    { "/recuperar-senha", false, false },
    { "/redefinir-senha", false, true },
    { "/verificar-email", false, true },
    { "/convite/", true, false },
    { "/pesquisa/", true, true },
    { "/impersonar/", true, true },
    { "/autocadastro/", true, true },
    { "/pagar/", true, true },
    { "/f/", true, true },
    { "/lp/", true, true },
    { "/verificar/", true, true },
    { "/v/", true, true },
    { "/assinar", false, true },
    { "/ponto-kiosk", false, true },
    { "/farmacia/", true, true },
    { "/oauth/vidaas/callback", false, false },
    { "/oauth/birdid/callback", false, false },
    { "/marketing/postiz/callback", false, false },
};

// Returns the first matching rule, or null for a path that is not public. The pointer refers to
// the static table, so it stays valid.
const PublicRule* ruleFor(const QString& path)
{
    for (const PublicRule& rule : publicRules) {
        const QString text = QString::fromLatin1(rule.text);
        if (rule.prefix ? path.startsWith(text) : path == text)
            return &rule;
    }
    return nullptr;
}

} // namespace

bool isPublicRoute(const QString& path) { return ruleFor(path) != nullptr; }

bool isSessionAgnosticPublicRoute(const QString& path)
{
    const PublicRule* rule = ruleFor(path);
    return rule && rule->sessionAgnostic;
}

bool isOAuthCallbackRoute(const QString& path)
{
    // These three paths also stand in the table as exact, not session-agnostic entries; a new
    // callback page needs both places.
    return path == u"/oauth/vidaas/callback" || path == u"/oauth/birdid/callback"
        || path == u"/marketing/postiz/callback";
}

} // namespace oravela
