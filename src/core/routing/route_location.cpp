/*
 * Splits an address into path and query, and encodes values for putting into one. Decoding waits
 * until queryValue() is asked, and encodeQueryComponent() is its counterpart.
 */
#include "core/routing/route_location.h"

#include <QUrl>

namespace oravela {

RouteLocation RouteLocation::parse(const QString& text)
{
    RouteLocation location;
    location.m_text = text;
    QString rest = text;
    // The fragment is cut before the query is looked for, so in "/a#b?c=1" the "?" starts no
    // query.
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0)
        rest.truncate(hash);
    const qsizetype question = rest.indexOf(u'?');
    location.m_path = question >= 0 ? rest.left(question) : rest;
    location.m_query = question >= 0 ? rest.mid(question + 1) : QString();
    if (location.m_path.isEmpty())
        location.m_path = QStringLiteral("/");
    return location;
}

QString RouteLocation::matchPath() const
{
    QString path = m_path;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

std::optional<QString> RouteLocation::queryValue(const QString& key) const
{
    const QStringList pairs = m_query.split(u'&', Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const qsizetype equals = pair.indexOf(u'=');
        // Pairs are split before decoding, so "%26" stays inside a value. "+" is replaced before
        // the percent codes are read, so "%2B" still yields a plus.
        const auto decode = [](QString part) { return QUrl::fromPercentEncoding(part.replace(u'+', u' ').toUtf8()); };
        const QString name = decode(equals >= 0 ? pair.left(equals) : pair);
        if (name == key)
            return decode(equals >= 0 ? pair.mid(equals + 1) : QString());
    }
    return std::nullopt;
}

QString encodeQueryComponent(const QString& text)
{
    // A typed plus is already "%2B" by now, so "a b+c" becomes "a+b%2Bc" without ambiguity.
    return QString::fromLatin1(QUrl::toPercentEncoding(text)).replace(QStringLiteral("%20"), QStringLiteral("+"));
}

QString encodePathSegment(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

} // namespace oravela
