#include "core/diagnostics/secret_redaction.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

namespace oravela {

namespace {

const QString hidden = QStringLiteral("[redacted]");

// Key names whose values are secrets: tokens, passwords, secrets, certificates and their passwords.
const QString secretKey = QStringLiteral(
    "[A-Za-z0-9_\\-\\[\\]]*(?:token|password|passwd|senha|secret|certificate|certificado|pfx|passphrase|"
    "(?:api|device|private|secret|access)[_\\-]?key|authorization)[A-Za-z0-9_\\-\\[\\]]*");

bool containsAny(QStringView text, std::initializer_list<QStringView> words, Qt::CaseSensitivity sensitivity)
{
    return std::any_of(words.begin(), words.end(),
                       [&](QStringView word) { return text.contains(word, sensitivity); });
}

// Every name `secretKey` matches holds one of these.
bool mayHoldSecretKey(QStringView text)
{
    return containsAny(text, {u"token", u"passw", u"senha", u"secret", u"certifica", u"pfx", u"passphrase", u"key",
                              u"authorization"},
                       Qt::CaseInsensitive);
}

// Replaces the first non-empty group of each match from `group` on.
QString replaceGroup(const QString& text, const QRegularExpression& pattern, int group)
{
    QString result;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        int chosen = group;
        while (chosen <= pattern.captureCount() && match.capturedLength(chosen) == 0)
            ++chosen;
        if (chosen > pattern.captureCount())
            continue;
        result += QStringView(text).mid(last, match.capturedStart(chosen) - last);
        result += hidden;
        last = match.capturedEnd(chosen);
    }
    result += QStringView(text).mid(last);
    return result;
}

const QRegularExpression& bearer()
{
    static const QRegularExpression pattern(QStringLiteral("\\b(?:Bearer|Basic)\\s+([^\\s\",;&]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& jsonSecret()
{
    // The text inside the quotes, or a bare value.
    static const QRegularExpression pattern(QStringLiteral("\"") + secretKey
                                                + QStringLiteral("\"\\s*:\\s*(?:\"((?:[^\"\\\\]|\\\\.)*)\"|"
                                                                 "([^,}\\s\"]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& pairSecret()
{
    static const QRegularExpression pattern(QStringLiteral("\\b") + secretKey
                                                + QStringLiteral("(?:=|\\s*:\\s*)([^&\\s#\",;]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& publicPageToken()
{
    static const QRegularExpression pattern(
        QStringLiteral("/(?:convite|impersonar|autocadastro|pesquisa|farmacia/dispensar|verificar|v|pagar|assinar|"
                       "formulario)/([^/?#\\s]+)"));
    return pattern;
}

const QRegularExpression& publicEndpointToken()
{
    static const QRegularExpression pattern(
        QStringLiteral("/v1/public/[A-Za-z0-9_\\-]+(?:/(?:sign|verify))?/([^/?#\\s]+)"));
    return pattern;
}

const QRegularExpression& jwt()
{
    static const QRegularExpression pattern(QStringLiteral("(eyJ[\\w-]+\\.[\\w-]+\\.[\\w-]+)"));
    return pattern;
}

const QRegularExpression& opaqueRun()
{
    // Letters and digits mixed over 32 characters or more: JWTs, random tokens, keys.
    static const QRegularExpression pattern(
        QStringLiteral("(?<![A-Za-z0-9_\\-.~+])((?=[A-Za-z0-9_\\-.~+]*[0-9])(?=[A-Za-z0-9_\\-.~+]*[A-Za-z])"
                       "[A-Za-z0-9_\\-.~+]{32,}=*)"));
    return pattern;
}

bool isOpaqueCharacter(QChar c)
{
    return (c.isLetterOrNumber() && c.unicode() < 128) || QStringView(u"_-.~+").contains(c);
}

bool hasLongOpaqueRun(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = isOpaqueCharacter(c) ? run + 1 : 0;
        if (run >= 32)
            return true;
    }
    return false;
}

// Each pattern with a text its match cannot do without: most texts (notices, log lines) hold none, and
// are then spared the patterns, whose first use costs a compilation.
struct Redaction
{
    const QRegularExpression& (*pattern)();
    bool (*mayMatch)(QStringView);
};

const Redaction redactions[] = {
    {bearer, [](QStringView text) { return containsAny(text, {u"bearer", u"basic"}, Qt::CaseInsensitive); }},
    {jwt, [](QStringView text) { return text.contains(u"eyJ"); }},
    {jsonSecret, [](QStringView text) { return text.contains(u'"') && mayHoldSecretKey(text); }},
    {pairSecret, [](QStringView text) { return mayHoldSecretKey(text); }},
    {publicPageToken, [](QStringView text) { return text.contains(u'/'); }},
    {publicEndpointToken, [](QStringView text) { return text.contains(u"/v1/public/"); }},
    {opaqueRun, hasLongOpaqueRun},
};

} // namespace

QString redactSecrets(QString text)
{
    for (const Redaction& redaction : redactions) {
        if (redaction.mayMatch(text))
            text = replaceGroup(text, redaction.pattern(), 1);
    }
    return text;
}

} // namespace oravela
