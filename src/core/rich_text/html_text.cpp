/*
 * Turns special characters into HTML references and references back into characters. Escaping maps
 * one character at a time, while decoding looks for the semicolon after an "&" and hands what
 * stands between them to the numeric or the named lookup. A lookup that fails answers nothing, and
 * decoding then copies the "&" and goes on with the character after it. No state is kept between
 * calls.
 */
#include "core/rich_text/html_text.h"

#include "core/rich_text/ascii_chars.h"

#include <algorithm>
#include <array>
#include <optional>

namespace oravela {

namespace {

struct NamedHtmlEntity
{
    const char16_t* name;
    char16_t character;
};

// The references older records and word processors write; sorted by name for the binary search.
constexpr std::array<NamedHtmlEntity, 72> kNamedHtmlEntities { {
    { u"AElig", u'Æ' },
    { u"Aacute", u'Á' },
    { u"Acirc", u'Â' },
    { u"Agrave", u'À' },
    { u"Atilde", u'Ã' },
    { u"Auml", u'Ä' },
    { u"Ccedil", u'Ç' },
    { u"Eacute", u'É' },
    { u"Ecirc", u'Ê' },
    { u"Egrave", u'È' },
    { u"Iacute", u'Í' },
    { u"Icirc", u'Î' },
    { u"Ntilde", u'Ñ' },
    { u"Oacute", u'Ó' },
    { u"Ocirc", u'Ô' },
    { u"Otilde", u'Õ' },
    { u"Ouml", u'Ö' },
    { u"Uacute", u'Ú' },
    { u"Uuml", u'Ü' },
    { u"aacute", u'á' },
    { u"acirc", u'â' },
    { u"agrave", u'à' },
    { u"amp", u'&' },
    { u"apos", u'\'' },
    { u"atilde", u'ã' },
    { u"auml", u'ä' },
    { u"bull", u'•' },
    { u"ccedil", u'ç' },
    { u"cent", u'¢' },
    { u"copy", u'©' },
    { u"deg", u'°' },
    { u"eacute", u'é' },
    { u"ecirc", u'ê' },
    { u"egrave", u'è' },
    { u"euro", u'€' },
    { u"frac12", u'½' },
    { u"gt", u'>' },
    { u"hellip", u'…' },
    { u"iacute", u'í' },
    { u"icirc", u'î' },
    { u"iexcl", u'¡' },
    { u"iquest", u'¿' },
    { u"laquo", u'«' },
    { u"ldquo", u'“' },
    { u"lsquo", u'‘' },
    { u"lt", u'<' },
    { u"mdash", u'—' },
    { u"micro", u'µ' },
    { u"middot", u'·' },
    { u"nbsp", u'\u00A0' },
    { u"ndash", u'–' },
    { u"ntilde", u'ñ' },
    { u"oacute", u'ó' },
    { u"ocirc", u'ô' },
    { u"ordf", u'ª' },
    { u"ordm", u'º' },
    { u"otilde", u'õ' },
    { u"ouml", u'ö' },
    { u"para", u'¶' },
    { u"plusmn", u'±' },
    { u"pound", u'£' },
    { u"quot", u'"' },
    { u"raquo", u'»' },
    { u"rdquo", u'”' },
    { u"reg", u'®' },
    { u"rsquo", u'’' },
    { u"sect", u'§' },
    { u"shy", u'\u00AD' },
    { u"times", u'×' },
    { u"trade", u'™' },
    { u"uacute", u'ú' },
    { u"uuml", u'ü' },
} };

// Names are compared with their case, by UTF-16 value, so capitals sort before small letters:
// "Aacute" and "aacute" are two entries, and "AMP" finds nothing. A new entry must keep this
// order, or the binary search can miss names that are in the table.
std::optional<char16_t> namedHtmlEntity(QStringView name)
{
    const auto found = std::lower_bound(kNamedHtmlEntities.begin(), kNamedHtmlEntities.end(), name,
        [](const NamedHtmlEntity& entry, QStringView key) { return QStringView(entry.name) < key; });
    if (found == kNamedHtmlEntities.end() || QStringView(found->name) != name)
        return std::nullopt;
    return found->character;
}

// The caller must have checked that `c` is a hex digit. Setting bit 0x20 folds capitals onto small
// letters: "F" (0x46) becomes "f" (0x66), and 0x66 - 0x61 + 10 is 15.
int hexDigitValue(QChar c)
{
    if (rich_text::isAsciiDigit(c))
        return c.unicode() - u'0';
    return (c.unicode() | 0x20) - u'a' + 10;
}

// The code point of "#123" or "#x1F"; U+FFFD for one no text may hold.
std::optional<char32_t> numericHtmlEntity(QStringView body)
{
    const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
    const QStringView digits = body.mid(hex ? 2 : 1);
    // Eight digits fit a char32_t even in hex (0xFFFFFFFF), so the sum below cannot overflow. "#"
    // and "#x" leave no digits and are not references.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    char32_t value = 0;
    for (const QChar c : digits) {
        if (hex ? !rich_text::isHexDigit(c) : !rich_text::isAsciiDigit(c))
            return std::nullopt;
        value = value * (hex ? 16 : 10) + char32_t(hexDigitValue(c));
    }
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return U'\uFFFD';
    return value;
}

} // namespace

// A single quote passes unchanged, so the result does not fit a single-quoted attribute value.
QString escapeHtml(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            escaped += u"&amp;";
            break;
        case u'<':
            escaped += u"&lt;";
            break;
        case u'>':
            escaped += u"&gt;";
            break;
        case u'"':
            escaped += u"&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString decodeHtmlEntities(QStringView text, NoBreakSpace noBreakSpace)
{
    if (!text.contains(u'&'))
        return text.toString();
    QString decoded;
    decoded.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        const qsizetype semicolon = c == u'&' ? text.indexOf(u';', i + 1) : -1;
        // The longest body accepted has nine characters, enough for "#" with eight digits. With a
        // semicolon further off, the "&" is plain text.
        if (semicolon < 0 || semicolon - i > 10) {
            decoded += c;
            ++i;
            continue;
        }
        const QStringView body = text.mid(i + 1, semicolon - i - 1);
        if (body.startsWith(u'#')) {
            if (const auto code = numericHtmlEntity(body)) {
                // A code point above 0xFFFF becomes two UTF-16 units here. "&#160;" stays a
                // no-break space in both modes; only the named form can become a plain blank.
                decoded += QString::fromUcs4(&*code, 1);
                i = semicolon + 1;
                continue;
            }
        } else if (const auto named = namedHtmlEntity(body)) {
            const bool plainBlank = *named == u'\u00A0' && noBreakSpace == NoBreakSpace::AsSpace;
            decoded += plainBlank ? QChar(u' ') : QChar(*named);
            i = semicolon + 1;
            continue;
        }
        // Only the "&" is copied, so what follows is read afresh: in "&&lt;" the body "&lt" is
        // unknown, which gives "&", and then "&lt;" decodes to "<".
        decoded += c;
        ++i;
    }
    return decoded;
}

} // namespace oravela
