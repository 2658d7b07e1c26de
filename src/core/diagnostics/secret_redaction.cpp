#include "core/diagnostics/secret_redaction.h"

#include "core/utils/luhn.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <vector>

// A hand-written scanner rather than regular expressions: it works on texts of any length (a certificate in
// base64 is megabytes) and never backtracks.

namespace oravela {

namespace {

const QString hidden = QStringLiteral("[redacted]");

struct Span
{
    qsizetype start;
    qsizetype end;
};
using Spans = std::vector<Span>;

bool isAsciiAlnum(QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }

bool isKeyCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'[' || c == u']'; }

bool isBlankOnLine(QChar c) { return c == u' ' || c == u'\t'; }

bool isLineEnd(QChar c) { return c == u'\n' || c == u'\r'; }

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// An encoded space or control character stays encoded: a value it sits in stays one piece ("abc%20def").
bool isDecodableByte(QStringView text, qsizetype at)
{
    if (at + 2 >= text.size() || text[at] != u'%')
        return false;
    const int high = hexValue(text[at + 1]);
    const int low = hexValue(text[at + 2]);
    const int byte = high * 16 + low;
    return high >= 0 && low >= 0 && byte > 0x20 && byte != 0x7F;
}

// A text and, for each of its characters, the characters of the original text it was decoded from.
struct DecodedText
{
    QString text;
    std::vector<qsizetype> from;
    std::vector<qsizetype> to;
};

DecodedText undecodedText(const QString& text)
{
    DecodedText decoded { text, std::vector<qsizetype>(size_t(text.size())),
        std::vector<qsizetype>(size_t(text.size())) };
    for (qsizetype i = 0; i < text.size(); ++i) {
        decoded.from[size_t(i)] = i;
        decoded.to[size_t(i)] = i + 1;
    }
    return decoded;
}

// The length of the UTF-8 sequence a byte starts; 0 for a byte that starts none.
int utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    return lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}

unsigned char encodedByte(QStringView text, qsizetype at)
{
    return static_cast<unsigned char>(hexValue(text[at + 1]) * 16 + hexValue(text[at + 2]));
}

// One UTF-8 character encoded as "%XX" bytes at `at`, decoded; nothing when the bytes are not one.
std::optional<QString> decodedCharacter(QStringView text, qsizetype at, int length)
{
    QByteArray bytes;
    for (int k = 0; k < length; ++k) {
        if (!isDecodableByte(text, at + 3 * k))
            return std::nullopt;
        bytes.append(char(encodedByte(text, at + 3 * k)));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8(bytes);
    return utf8.hasError() ? std::nullopt : std::optional(decoded);
}

// One round: every "%XX" that spells a character becomes it, each decoded character remembering where it
// came from. A "%" without two hex digits ("100%") and bytes that are no UTF-8 stay as they are.
DecodedText percentDecodedOnce(const DecodedText& source)
{
    const QStringView text = source.text;
    DecodedText result;
    result.text.reserve(text.size());
    result.from.reserve(size_t(text.size()));
    result.to.reserve(size_t(text.size()));
    const auto append = [&](QStringView characters, qsizetype first, qsizetype last) {
        result.text += characters;
        for (qsizetype k = 0; k < characters.size(); ++k) {
            result.from.push_back(source.from[size_t(first)]);
            result.to.push_back(source.to[size_t(last - 1)]);
        }
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const int length = isDecodableByte(text, i) ? utf8SequenceLength(encodedByte(text, i)) : 0;
        const std::optional<QString> character = length > 0 ? decodedCharacter(text, i, length) : std::nullopt;
        if (!character) {
            append(text.mid(i, 1), i, i + 1);
            ++i;
            continue;
        }
        append(*character, i, i + 3 * length);
        i += 3 * length;
    }
    return result;
}

// Values encoded twice ("%253D") need a second round.
DecodedText percentDecoded(const QString& text)
{
    DecodedText decoded = undecodedText(text);
    for (int round = 0; round < 3 && decoded.text.contains(u'%'); ++round) {
        DecodedText next = percentDecodedOnce(decoded);
        if (next.text == decoded.text)
            break;
        decoded = std::move(next);
    }
    return decoded;
}

// Matched in the key name folded to lowercase ASCII letters and digits ("Two-Factor_Code" → "twofactorcode").
constexpr QStringView secretKeyWords[] = { u"token", u"passw", u"passphrase", u"senha", u"secret", u"certifica", u"pfx",
    u"apikey", u"devicekey", u"privatekey", u"accesskey", u"authorization", u"cookie", u"otp", u"mfa", u"2fa",
    u"twofactor", u"verificationcode", u"codigoverificacao", u"codigodeverificacao", u"cardnumber", u"numerocartao",
    u"numerodocartao", u"cvv", u"ccv", u"cvc", u"securitycode", u"codigoseguranca", u"codigodeseguranca",
    u"confirmationcode", u"codigoconfirmacao", u"codigodeconfirmacao" };

// No key is longer: longer runs (values, base64) are not looked at as keys.
constexpr qsizetype longestKey = 64;

QString foldedKey(QStringView name)
{
    const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 128; });
    const QString decomposed = ascii ? name.toString() : name.toString().normalized(QString::NormalizationForm_D);
    QString folded;
    for (const QChar c : decomposed) {
        if (isAsciiAlnum(c))
            folded += c.toLower();
    }
    return folded;
}

enum class KeyKind {
    None,
    Value, // the value after ":" or "="
    Header, // "Authorization", "Cookie": the whole value, whatever its scheme
    Query, // "code" and "state" of an address: only as "?code=…" / "&state=…"
    DigitCode, // a plain "code" elsewhere: only a value of digits (a typed one-time code, not an error code)
    CardCode, // "cvv", "cvc", "ccv", "cvc2", a security code's label: also as "cvv 987", the digits after a blank
};

// Labels of several words, as a card form or a message writes them ("Código de segurança: 987"), folded.
constexpr QStringView secretPhrases[] = { u"codigodeseguranca", u"codigoseguranca", u"securitycode", u"numerodocartao",
    u"numerocartao", u"cardnumber", u"codigodeverificacao", u"codigoverificacao", u"verificationcode",
    u"codigodeconfirmacao", u"codigoconfirmacao", u"confirmationcode" };
constexpr qsizetype longestPhraseWords = 4;

bool isCardCodeKey(const QString& key)
{
    return key == u"cvv" || key == u"cvc" || key == u"ccv" || key == u"cvv2" || key == u"cvc2";
}

KeyKind keyKindOf(QStringView text, qsizetype start, qsizetype end)
{
    if (end - start > longestKey)
        return KeyKind::None;
    const QString key = foldedKey(text.mid(start, end - start));
    if (key.contains(u"authorization") || key.contains(u"cookie"))
        return KeyKind::Header;
    if (isCardCodeKey(key))
        return KeyKind::CardCode;
    if (std::any_of(
            std::begin(secretKeyWords), std::end(secretKeyWords), [&](QStringView word) { return key.contains(word); }))
        return KeyKind::Value;
    const bool inQuery = start > 0 && QStringView(u"?&#").contains(text[start - 1]);
    if (inQuery && (key == u"code" || key == u"state"))
        return KeyKind::Query;
    if (key == u"code")
        return KeyKind::DigitCode;
    return KeyKind::None;
}

// The number of backslashes just before `at`.
qsizetype backslashesBefore(QStringView text, qsizetype at, qsizetype from)
{
    qsizetype count = 0;
    while (at - count - 1 >= from && text[at - count - 1] == u'\\')
        ++count;
    return count;
}

// A quoted value from `start` (after its quote) to its closing quote, or to the end of a cut text. Inside a
// JSON text held in another JSON text the quotes are themselves escaped (\"value\").
Span quotedValue(QStringView text, qsizetype start, QChar quote, bool escapedQuotes)
{
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] != quote)
            continue;
        const qsizetype backslashes = backslashesBefore(text, i, start);
        if (escapedQuotes ? backslashes <= 1 : backslashes % 2 == 0)
            return { start, i - backslashes };
    }
    return { start, text.size() };
}

// To the end of the line, or of the JSON string the text sits in (an unescaped quote or a "\n" escape).
qsizetype lineValueEnd(QStringView text, qsizetype start)
{
    qsizetype i = start;
    while (i < text.size() && !isLineEnd(text[i])) {
        if (text[i] == u'"' && backslashesBefore(text, i, start) % 2 == 0)
            break;
        if (text[i] == u'\\' && i + 1 < text.size()
            && (text[i + 1] == u'n' || text[i + 1] == u'r' || text[i + 1] == u'"'))
            break;
        ++i;
    }
    while (i > start && isBlankOnLine(text[i - 1]))
        --i;
    return i;
}

qsizetype valueEnd(QStringView text, qsizetype start, QStringView stops)
{
    qsizetype i = start;
    while (i < text.size() && !text[i].isSpace() && !stops.contains(text[i]))
        ++i;
    return i;
}

// The value that follows the key at [start, end): "key: value", "key = value", "key=value", "\"key\": value".
std::optional<Span> valueAfterKey(QStringView text, qsizetype start, qsizetype end, KeyKind kind)
{
    const qsizetype size = text.size();
    qsizetype i = end;
    bool quotedKey = false;
    if (start > 0 && i < size && (text[i] == u'"' || text[i] == u'\'') && text[start - 1] == text[i]) {
        quotedKey = true;
        ++i;
    } else if (start > 1 && i + 1 < size && text[i] == u'\\' && text[i + 1] == u'"' && text[start - 1] == u'"') {
        quotedKey = true; // a JSON text inside another one: \"key\"
        i += 2;
    }
    const auto skipBlanks = [&] {
        const qsizetype from = i;
        while (i < size && (quotedKey ? text[i].isSpace() : isBlankOnLine(text[i])))
            ++i;
        return i > from;
    };
    const bool spacedBefore = skipBlanks();
    if (i >= size || (text[i] != u':' && text[i] != u'='))
        return std::nullopt;
    const bool colon = text[i] == u':';
    ++i;
    const bool spaced = skipBlanks() || spacedBefore;
    if (i >= size)
        return std::nullopt;
    if (kind == KeyKind::Query && (colon || spaced))
        return std::nullopt;
    const QChar first = text[i];
    if (first == u'"' || first == u'\'')
        return quotedValue(text, i + 1, first, false);
    if (first == u'\\' && i + 1 < size && text[i + 1] == u'"')
        return quotedValue(text, i + 2, u'"', true);
    if (first == u'{' || first == u'[')
        return std::nullopt; // a nested record: its own keys are looked at
    if (quotedKey)
        return Span { i, valueEnd(text, i, u",}]") };
    if (kind == KeyKind::Header || colon || spaced)
        return Span { i, lineValueEnd(text, i) };
    return Span { i, valueEnd(text, i, u"&#\"',;") };
}

bool isDigitRun(QStringView value)
{
    return !value.isEmpty() && std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// "cvv 987": three or four digits after blanks, standing alone.
std::optional<Span> cardCodeAfterBlanks(QStringView text, qsizetype end)
{
    qsizetype i = end;
    while (i < text.size() && isBlankOnLine(text[i]))
        ++i;
    const qsizetype start = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    const bool alone = i == text.size() || !isAsciiAlnum(text[i]);
    if (start == end || !alone || i - start < 3 || i - start > 4)
        return std::nullopt;
    return Span { start, i };
}

qsizetype keyWordEnd(QStringView text, qsizetype at)
{
    while (at < text.size() && isKeyCharacter(text[at]))
        ++at;
    return at;
}

// The end of the longest label of several words starting at `start` whose first word ends at `end`, or
// nothing: words apart by single blanks.
std::optional<qsizetype> secretPhraseEnd(QStringView text, qsizetype start, qsizetype end)
{
    std::optional<qsizetype> found;
    qsizetype i = end;
    for (qsizetype words = 1; words < longestPhraseWords && i + 1 < text.size() && isBlankOnLine(text[i])
         && isKeyCharacter(text[i + 1]) && i - start <= longestKey;
         ++words) {
        i = keyWordEnd(text, i + 1);
        const QString key = foldedKey(text.mid(start, i - start));
        if (std::find(std::begin(secretPhrases), std::end(secretPhrases), key) != std::end(secretPhrases))
            found = i;
    }
    return found;
}

KeyKind phraseKindOf(QStringView text, qsizetype start, qsizetype end)
{
    const QString key = foldedKey(text.mid(start, end - start));
    return key.contains(u"seguranca") || key.contains(u"security") ? KeyKind::CardCode : KeyKind::Value;
}

// After a key, a closing parenthesis ("(CVV): 987") or a short label in parentheses ("Código de segurança
// (CVV): 987") before its value.
qsizetype endAfterKeyLabel(QStringView text, qsizetype end)
{
    if (end < text.size() && text[end] == u')')
        return end + 1;
    qsizetype i = end;
    while (i < text.size() && isBlankOnLine(text[i]))
        ++i;
    if (i >= text.size() || text[i] != u'(')
        return end;
    const qsizetype close = text.indexOf(u')', i);
    const bool shortLabel = close > i && close - i <= 16
        && std::all_of(
            text.begin() + i + 1, text.begin() + close, [](QChar c) { return isKeyCharacter(c) || c == u' '; });
    return shortLabel ? close + 1 : end;
}

std::optional<Span> keyedValue(QStringView text, qsizetype start, qsizetype end, KeyKind kind)
{
    auto value = valueAfterKey(text, start, end, kind);
    const qsizetype labelled = endAfterKeyLabel(text, end);
    if (!value && labelled != end && kind != KeyKind::Query)
        value = valueAfterKey(text, start, labelled, kind);
    if (!value && kind == KeyKind::CardCode)
        value = cardCodeAfterBlanks(text, labelled);
    if (value && kind == KeyKind::DigitCode && !isDigitRun(text.mid(value->start, value->end - value->start)))
        return std::nullopt;
    return value;
}

void hideKeyedValues(QStringView text, Spans& spans)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isKeyCharacter(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        i = keyWordEnd(text, i);
        const std::optional<qsizetype> phrase = secretPhraseEnd(text, start, i);
        const qsizetype keyEnd = phrase.value_or(i);
        const KeyKind kind = phrase ? phraseKindOf(text, start, keyEnd) : keyKindOf(text, start, i);
        if (kind == KeyKind::None)
            continue;
        if (const auto value = keyedValue(text, start, keyEnd, kind)) {
            spans.push_back(*value);
            i = std::max(i, value->end);
        }
    }
}

bool startsWordAt(QStringView text, qsizetype at) { return at == 0 || !text[at - 1].isLetterOrNumber(); }

// "Bearer <credentials>" and "Basic <credentials>" wherever they stand.
void hideSchemeCredentials(QStringView text, Spans& spans)
{
    for (const QStringView scheme : { QStringView(u"bearer"), QStringView(u"basic") }) {
        for (qsizetype at = text.indexOf(scheme, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(scheme, at + 1, Qt::CaseInsensitive)) {
            qsizetype i = at + scheme.size();
            if (!startsWordAt(text, at) || i >= text.size() || !text[i].isSpace())
                continue;
            while (i < text.size() && text[i].isSpace())
                ++i;
            spans.push_back({ i, valueEnd(text, i, u"\",;&") });
        }
    }
}

qsizetype segmentEnd(QStringView text, qsizetype start) { return valueEnd(text, start, u"/?#"); }

// The token of a public page's address ("/convite/<token>") or of a public endpoint ("/v1/public/<area>/<token>",
// "/v1/public/<area>/sign/<token>").
void hidePublicTokens(QStringView text, Spans& spans)
{
    constexpr QStringView pages[] = { u"/convite/", u"/impersonar/", u"/autocadastro/", u"/pesquisa/",
        u"/farmacia/dispensar/", u"/verificar/", u"/v/", u"/pagar/", u"/assinar/", u"/formulario/" };
    for (const QStringView page : pages) {
        for (qsizetype at = text.indexOf(page); at >= 0; at = text.indexOf(page, at + 1)) {
            const qsizetype start = at + page.size();
            spans.push_back({ start, segmentEnd(text, start) });
        }
    }
    constexpr QStringView endpoint = u"/v1/public/";
    for (qsizetype at = text.indexOf(endpoint); at >= 0; at = text.indexOf(endpoint, at + 1)) {
        qsizetype i = at + endpoint.size();
        const qsizetype area = i;
        while (i < text.size() && (isAsciiAlnum(text[i]) || text[i] == u'_' || text[i] == u'-'))
            ++i;
        if (i == area || i >= text.size() || text[i] != u'/')
            continue;
        qsizetype start = i + 1;
        qsizetype end = segmentEnd(text, start);
        const QStringView segment = text.mid(start, end - start);
        if ((segment == u"sign" || segment == u"verify") && end < text.size() && text[end] == u'/'
            && segmentEnd(text, end + 1) > end + 1) {
            start = end + 1;
            end = segmentEnd(text, start);
        }
        spans.push_back({ start, end });
    }
}

// Where a scheme-relative address ("//user:pw@host") may start: not inside a word or a path.
bool startsSchemeRelativeAddress(QStringView text, qsizetype at)
{
    return at == 0 || QStringView(u" \t\r\n\"'=(<[{,").contains(text[at - 1]);
}

// The user part of an address ("https://ana:pw@host", "https://t0ken@host", "//ana:pw@host"): the password
// when a user name stands before it, else all of it (a token alone).
void hideAddressUserParts(QStringView text, Spans& spans)
{
    for (qsizetype at = text.indexOf(u"//"); at >= 0; at = text.indexOf(u"//", at + 1)) {
        if (!(at > 0 && text[at - 1] == u':') && !startsSchemeRelativeAddress(text, at))
            continue;
        const qsizetype start = at + 2;
        const qsizetype end = valueEnd(text, start, u"/?#\"'<>");
        const qsizetype userEnd = text.mid(start, end - start).lastIndexOf(u'@');
        if (userEnd <= 0)
            continue;
        const qsizetype colon = text.mid(start, userEnd).indexOf(u':');
        spans.push_back({ colon > 0 ? start + colon + 1 : start, start + userEnd });
    }
}

// A field of an uploaded form whose name names a secret: its value is the line after the blank line that
// ends the field's headers ("name=\"password\"\r\n\r\nvalue").
void hideFormFieldValues(QStringView text, Spans& spans)
{
    constexpr QStringView marker = u"name=\"";
    for (qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(marker, at + 1, Qt::CaseInsensitive)) {
        const qsizetype nameStart = at + marker.size();
        const qsizetype nameEnd = text.indexOf(u'"', nameStart);
        if (nameEnd < 0 || nameEnd - nameStart > longestKey)
            continue;
        const KeyKind kind = keyKindOf(text, nameStart, nameEnd);
        if (kind != KeyKind::Value && kind != KeyKind::Header && kind != KeyKind::CardCode)
            continue;
        qsizetype blank = text.indexOf(u"\n\n", nameEnd);
        const qsizetype crlf = text.indexOf(u"\r\n\r\n", nameEnd);
        qsizetype start = blank < 0 ? -1 : blank + 2;
        if (crlf >= 0 && (blank < 0 || crlf < blank))
            start = crlf + 4;
        if (start < 0)
            continue;
        qsizetype end = start;
        while (end < text.size() && !isLineEnd(text[end]))
            ++end;
        spans.push_back({ start, end });
    }
}

bool isOpaqueCharacter(QChar c) { return isAsciiAlnum(c) || QStringView(u"_-.~+").contains(c); }

// Letters and digits mixed over 32 characters or more (random tokens, keys), and JWTs of any length.
void hideOpaqueRuns(QStringView text, Spans& spans)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isOpaqueCharacter(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool digit = false;
        bool letter = false;
        while (i < text.size() && isOpaqueCharacter(text[i])) {
            digit = digit || text[i].isDigit();
            letter = letter || text[i].isLetter();
            ++i;
        }
        const QStringView run = text.mid(start, i - start);
        while (i < text.size() && text[i] == u'=')
            ++i;
        if (run.size() >= 32 && digit && letter) {
            spans.push_back({ start, i });
            continue;
        }
        const qsizetype jwt = run.indexOf(u"eyJ");
        if (jwt >= 0 && run.mid(jwt).count(u'.') >= 2)
            spans.push_back({ start + jwt, i });
    }
}

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Grouped by dots, a number is a card only in groups of four to six digits ("4111.1111.1111.1111"): other
// dotted numbers are versions, addresses or amounts.
bool isDottedCardGrouping(const std::vector<qsizetype>& groups)
{
    return std::all_of(groups.begin(), groups.end(), [](qsizetype digits) { return digits >= 4 && digits <= 6; });
}

// What may stand between the digit groups of a card number as people write or paste it: a blank of any
// width (the no-break and thin ones too), a dash, a slash or an underscore, mixed at will.
bool isCardGroupMark(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'-':
    case u'/':
    case u'_':
    case 0x00A0: // no-break space
    case 0x2007: // figure space
    case 0x2009: // thin space
    case 0x200A: // hair space
    case 0x202F: // narrow no-break space
        return true;
    default:
        return false;
    }
}

// Card numbers in any key or none: 13 to 19 digits, possibly grouped by single marks of isCardGroupMark, or
// by dots alone, with a valid check digit.
void hideCardNumbers(QStringView text, Spans& spans)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isAsciiDigit(text[i]) || (i > 0 && isAsciiAlnum(text[i - 1]))) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        QString digits;
        std::vector<qsizetype> groups { 0 };
        bool dotted = false;
        bool spaced = false;
        while (i < text.size()) {
            const QChar c = text[i];
            const bool separates
                = (isCardGroupMark(c) || c == u'.') && i + 1 < text.size() && isAsciiDigit(text[i + 1]);
            if (isAsciiDigit(c)) {
                digits += text[i++];
                ++groups.back();
            } else if (separates && (c == u'.' ? !spaced : !dotted)) {
                (c == u'.' ? dotted : spaced) = true;
                groups.push_back(0);
                ++i;
            } else {
                break;
            }
        }
        const bool alone = i == text.size() || !isAsciiAlnum(text[i]);
        // Only Visa issued 13-digit cards; other 13-digit numbers are phones with their country code
        // ("5511987654325"), some of which pass the check digit.
        const bool cardLength = digits.size() >= 14 || (digits.size() == 13 && digits.startsWith(u'4'));
        const bool grouping = !dotted || isDottedCardGrouping(groups);
        if (alone && cardLength && grouping && digits.size() <= 19 && passesLuhn(digits))
            spans.push_back({ start, i });
    }
}

// The two check digits of a CPF: each is 11 less the weighted sum of the digits before it modulo 11, 0 when
// that is 10 or more.
bool passesCpfCheck(const QString& digits)
{
    if (digits.size() != 11 || digits.count(digits.front()) == 11)
        return false;
    for (int checked = 9; checked <= 10; ++checked) {
        int sum = 0;
        for (int k = 0; k < checked; ++k)
            sum += (digits[k].unicode() - u'0') * (checked + 1 - k);
        const int digit = (sum * 10) % 11 % 10;
        if (digit != digits[checked].unicode() - u'0')
            return false;
    }
    return true;
}

// CPF numbers, "123.456.789-09" or eleven digits in a row, with valid check digits.
void hideCpfNumbers(QStringView text, Spans& spans)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isAsciiDigit(text[i]) || (i > 0 && (isAsciiAlnum(text[i - 1]) || text[i - 1] == u'.'))) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        QString digits;
        bool formatted = true;
        while (i < text.size() && digits.size() < 12) {
            const qsizetype at = i - start;
            const bool markPlace = at == 3 || at == 7 || at == 11;
            const QChar expected = at == 11 ? u'-' : u'.';
            if (isAsciiDigit(text[i])) {
                formatted = formatted && !markPlace;
                digits += text[i++];
            } else if (markPlace && formatted && text[i] == expected && i + 1 < text.size()
                && isAsciiDigit(text[i + 1])) {
                ++i;
            } else {
                break;
            }
        }
        const qsizetype length = i - start;
        const bool shape = (formatted && length == 14) || length == 11;
        const bool alone = i == text.size()
            || (!isAsciiAlnum(text[i]) && !(text[i] == u'.' && i + 1 < text.size() && isAsciiDigit(text[i + 1])));
        if (shape && alone && passesCpfCheck(digits))
            spans.push_back({ start, i });
    }
}

QString withSpansHidden(const QString& text, Spans spans)
{
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    QString result;
    qsizetype last = 0;
    for (const Span& span : spans) {
        if (span.end <= span.start || span.end <= last)
            continue;
        const qsizetype start = std::max(span.start, last);
        result += QStringView(text).mid(last, start - last);
        if (start == span.start)
            result += hidden;
        last = span.end;
    }
    result += QStringView(text).mid(last);
    return result;
}

} // namespace

QString redactSecrets(QString text)
{
    // Secrets are looked for in the decoded text and cut from the text as it was given: what is left stays
    // byte for byte.
    const DecodedText decoded = text.contains(u'%') ? percentDecoded(text) : DecodedText {};
    const bool wasDecoded = text.contains(u'%') && decoded.text != text;
    const QString& looked = wasDecoded ? decoded.text : text;
    Spans spans;
    hideKeyedValues(looked, spans);
    hideSchemeCredentials(looked, spans);
    hideAddressUserParts(looked, spans);
    hideFormFieldValues(looked, spans);
    hidePublicTokens(looked, spans);
    hideOpaqueRuns(looked, spans);
    hideCardNumbers(looked, spans);
    hideCpfNumbers(looked, spans);
    if (spans.empty())
        return text;
    if (wasDecoded) {
        for (Span& span : spans) {
            if (span.end <= span.start)
                continue;
            span = { decoded.from[size_t(span.start)], decoded.to[size_t(span.end - 1)] };
        }
    }
    return withSpansHidden(text, std::move(spans));
}

} // namespace oravela
