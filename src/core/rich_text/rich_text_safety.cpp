/*
 * Decides by pure text checks whether a link, picture, colour or font list from rich text may be
 * kept. Each function answers yes or no, changes nothing and shares no state, so they may be
 * called in any order. Links pass through either the mail check or openableLink; the other checks
 * accept only listed characters and forms, and refuse the rest.
 */
#include "core/rich_text/rich_text_safety.h"

#include "core/rich_text/ascii_chars.h"
#include "core/utils/openable_link.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace oravela {

namespace {

bool isBase64DataCharacter(QChar c)
{
    return rich_text::isAsciiLetter(c) || rich_text::isAsciiDigit(c) || c == u'+' || c == u'/' || c == u'=';
}

// A mail link may only fill in the subject and the body: other headers ("attach", "cc", "bcc") make the
// mail program attach files or send to someone the reader did not see.
bool mailLinkFieldsAreSafe(const QString& address)
{
    const qsizetype question = address.indexOf(u'?');
    if (question < 0)
        return true;
    for (const QString& field : address.mid(question + 1).split(u'&', Qt::SkipEmptyParts)) {
        // The name is decoded before it is compared, so "%63c=x" is read as "cc" and refused.
        // Blanks and letter case around it do not matter either.
        const QString name = QUrl::fromPercentEncoding(field.section(u'=', 0, 0).toUtf8()).trimmed().toLower();
        if (name != u"subject" && name != u"body")
            return false;
    }
    return true;
}

} // namespace

bool isSafeMailLink(const QString& address)
{
    const QString trimmed = address.trimmed();
    // Browsers skip control characters inside a scheme ("mail\tto:"), so none may appear at all.
    const bool readable = std::none_of(
        trimmed.begin(), trimmed.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return readable && trimmed.startsWith(u"mailto:", Qt::CaseInsensitive) && mailLinkFieldsAreSafe(trimmed);
}

bool isSafeLinkAddress(const QString& address) { return isSafeMailLink(address) || openableLink(address).has_value(); }

bool isSafeImageSource(const QString& source)
{
    static const QStringList kAllowedImageTypes = { QStringLiteral("png"), QStringLiteral("jpeg"),
        QStringLiteral("jpg"), QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp") };
    if (!source.startsWith(u"data:image/", Qt::CaseInsensitive))
        return false;
    const qsizetype marker = source.indexOf(u";base64,", 0, Qt::CaseInsensitive);
    if (marker < 0)
        return false;
    // "data:image/" has 11 characters and ";base64," has 8. In "data:image/png;base64,AA==" the
    // marker is at 14, so the type is the 3 characters from 11, and the data starts at 22. An
    // extra parameter before the marker becomes part of the type and fails the list.
    const QString type = source.mid(11, marker - 11).toLower();
    if (!kAllowedImageTypes.contains(type))
        return false;
    const QStringView data = QStringView(source).mid(marker + 8);
    for (const QChar c : data) {
        if (!isBase64DataCharacter(c))
            return false;
    }
    return true;
}

bool isSafeCssColor(const QString& color)
{
    if (color.startsWith(u'#')) {
        // "#fff" has size 4 and so 3 digits; "#" alone has 0 and is refused.
        const qsizetype digits = color.size() - 1;
        if (digits != 3 && digits != 4 && digits != 6 && digits != 8)
            return false;
        return std::all_of(color.begin() + 1, color.end(), rich_text::isHexDigit);
    }
    // Letters and length are all that is checked, so an unknown word of up to 30 letters passes
    // too.
    return !color.isEmpty() && color.size() <= 30 && std::all_of(color.begin(), color.end(), rich_text::isAsciiLetter);
}

bool isSafeCssFontFamily(const QString& family)
{
    if (family.trimmed().isEmpty() || family.size() > 200)
        return false;
    // Letters from U+00C0 upwards are let in for accented font names. Parentheses, backslashes,
    // colons and semicolons are in none of these groups, so a value cannot end its declaration or
    // call a function.
    return std::all_of(family.begin(), family.end(), [](QChar c) {
        return rich_text::isAsciiLetter(c) || rich_text::isAsciiDigit(c) || c == u' ' || c == u',' || c == u'-'
            || c == u'_' || c == u'"' || c == u'\'' || c == u'.' || (c.unicode() >= 0xC0 && c.isLetter());
    });
}

} // namespace oravela
