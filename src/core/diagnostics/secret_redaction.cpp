#include "core/diagnostics/secret_redaction.h"

#include <QRegularExpression>

namespace oravela {

namespace {

const QString hidden = QStringLiteral("[redacted]");

// Key names whose values are secrets: tokens, passwords, secrets, certificates and their passwords.
const QString secretKey = QStringLiteral(
    "[A-Za-z0-9_\\-\\[\\]]*(?:token|password|passwd|senha|secret|certificate|certificado|pfx|passphrase|"
    "(?:api|device|private|secret|access)[_\\-]?key|authorization)[A-Za-z0-9_\\-\\[\\]]*");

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

} // namespace

QString redactSecrets(QString text)
{
    QString result = replaceGroup(text, bearer(), 1);
    result = replaceGroup(result, jwt(), 1);
    result = replaceGroup(result, jsonSecret(), 1);
    result = replaceGroup(result, pairSecret(), 1);
    result = replaceGroup(result, publicPageToken(), 1);
    result = replaceGroup(result, publicEndpointToken(), 1);
    return replaceGroup(result, opaqueRun(), 1);
}

} // namespace oravela
