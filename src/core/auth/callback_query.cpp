/*
 * Splits the query at "&" while it is still encoded, then decodes each name and value, so an
 * encoded "&" or "=" stays inside its value.
 */
#include "core/auth/callback_query.h"

#include <QUrl>

#include <algorithm>

namespace oravela {

namespace {

QString callbackQueryDecoded(QString part)
{
    // Must come before the percent decoding: "a%2Bb" has to end as "a+b", not "a b".
    part.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(part.toUtf8());
}

bool holdsControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() <= 0x9F);
    });
}

} // namespace

std::optional<QHash<QString, QString>> readCallbackQuery(const QString& encodedQuery)
{
    QHash<QString, QString> params;
    for (const QString& pair : encodedQuery.split(u'&', Qt::SkipEmptyParts)) {
        // Only the first "=" separates: "a=b=c" gives `a` the value "b=c".
        const qsizetype equals = pair.indexOf(u'=');
        const QString name = callbackQueryDecoded(equals < 0 ? pair : pair.left(equals));
        const QString value = equals < 0 ? QString() : callbackQueryDecoded(pair.mid(equals + 1));
        if (name.isEmpty())
            continue;
        // Names are compared decoded, so "a=1&%61=2" is a duplicate.
        if (params.contains(name) || holdsControlCharacter(name) || holdsControlCharacter(value))
            return std::nullopt;
        params.insert(name, value);
    }
    return params;
}

} // namespace oravela
