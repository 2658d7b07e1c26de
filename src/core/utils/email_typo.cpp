/*
 * Suggests a listed domain for one that is a single slip away from it. The address is split at its
 * last "@", and only the domain is looked up: a known or accepted one ends the search, then come
 * the fixed corrections, then the first listed domain at distance 1. The part before the "@" is
 * kept as typed.
 */
#include "core/utils/email_typo.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace oravela {

namespace {

// In order of preference: the big international webmails first, then the Brazilian portals.
const QStringList& knownDomains()
{
    static const QStringList domains {
        QStringLiteral("gmail.com"),
        QStringLiteral("hotmail.com"),
        QStringLiteral("outlook.com"),
        QStringLiteral("yahoo.com"),
        QStringLiteral("yahoo.com.br"),
        QStringLiteral("hotmail.com.br"),
        QStringLiteral("outlook.com.br"),
        QStringLiteral("live.com"),
        QStringLiteral("icloud.com"),
        QStringLiteral("msn.com"),
        QStringLiteral("uol.com.br"),
        QStringLiteral("bol.com.br"),
        QStringLiteral("terra.com.br"),
        QStringLiteral("ig.com.br"),
        QStringLiteral("globo.com"),
        QStringLiteral("r7.com"),
    };
    return domains;
}

// Real domains one edit away from a listed one; never "corrected".
const QStringList& acceptedDomains()
{
    static const QStringList domains { QStringLiteral("ymail.com"), QStringLiteral("mail.com"),
        QStringLiteral("email.com"), QStringLiteral("yahoo.com.ar") };
    return domains;
}

// Typos the distance rule misses or gets wrong.
const QHash<QString, QString>& fixedCorrections()
{
    // "gmail" is four characters short of "gmail.com" and "gmail.com.br" three too long, so
    // distance 1 would never reach them.
    static const QHash<QString, QString> corrections {
        { QStringLiteral("gmail"), QStringLiteral("gmail.com") },
        { QStringLiteral("hotmail"), QStringLiteral("hotmail.com") },
        { QStringLiteral("outlook"), QStringLiteral("outlook.com") },
        { QStringLiteral("gmail.com.br"), QStringLiteral("gmail.com") },
    };
    return corrections;
}

// Edit distance with adjacent swaps (optimal string alignment); 2 at once when the lengths differ by more
// than one, since only distance 1 matters.
int editDistance(const QString& a, const QString& b)
{
    if (std::abs(int(a.size()) - int(b.size())) > 1)
        return 2;
    const int n = int(a.size());
    const int m = int(b.size());
    // d[i][j] is the distance between the first i characters of a and the first j of b; row and
    // column 0 stand for an empty side.
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (int i = 0; i <= n; ++i)
        d[i][0] = i;
    for (int j = 0; j <= m; ++j)
        d[0][j] = j;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) {
            const int cost = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            d[i][j] = std::min({ d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost });
            // A swap of neighbours counts as one edit, so "gmial.com" is at distance 1 from
            // "gmail.com"; as two replacements it would be at 2 and missed.
            if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

std::optional<QString> correctedDomain(const QString& domain)
{
    // This check has to come before the distance rule: "ymail.com" is one letter away from
    // "gmail.com" and would be changed to it.
    if (knownDomains().contains(domain) || acceptedDomains().contains(domain))
        return std::nullopt;
    if (const auto fixed = fixedCorrections().constFind(domain); fixed != fixedCorrections().constEnd())
        return *fixed;
    // The list order settles ties: "ol.com.br" is one letter short of both "uol.com.br" and
    // "bol.com.br", and gets the first.
    for (const QString& known : knownDomains()) {
        if (editDistance(domain, known) == 1)
            return known;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> suggestEmailFix(const QString& text)
{
    const QString address = text.trimmed();
    const qsizetype at = address.lastIndexOf(u'@');
    // Something must stand on both sides of the "@"; an empty text has none and stops here too.
    if (at <= 0 || at == address.size() - 1)
        return std::nullopt;
    const auto domain = correctedDomain(address.mid(at + 1).toLower());
    if (!domain)
        return std::nullopt;
    return address.left(at) + u'@' + *domain;
}

} // namespace oravela
