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

// One run of "%XX" bytes: as UTF-8 when it is, else only its ASCII bytes (the others stay encoded).
QString decodedRun(QStringView run)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < run.size(); i += 3)
        bytes.append(char(hexValue(run[i + 1]) * 16 + hexValue(run[i + 2])));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8(bytes);
    if (!utf8.hasError())
        return decoded;
    decoded.clear();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80)
            decoded += QChar(bytes[i]);
        else
            decoded += run.mid(i * 3, 3);
    }
    return decoded;
}

// A "%" without two hex digits stays as it is ("100%").
QString percentDecodedOnce(QStringView text)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isDecodableByte(text, i)) {
            result += text[i++];
            continue;
        }
        const qsizetype start = i;
        while (isDecodableByte(text, i))
            i += 3;
        result += decodedRun(text.mid(start, i - start));
    }
    return result;
}

// Values encoded twice ("%253D") need a second round.
QString percentDecoded(QString text)
{
    for (int round = 0; round < 3 && text.contains(u'%'); ++round) {
        QString decoded = percentDecodedOnce(text);
        if (decoded == text)
            break;
        text = std::move(decoded);
    }
    return text;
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
    CardCode, // "cvv", "cvc", "ccv": also as "cvv 987", the digits after a blank
};

bool isCardCodeKey(const QString& key) { return key == u"cvv" || key == u"cvc" || key == u"ccv"; }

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

void hideKeyedValues(QStringView text, Spans& spans)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isKeyCharacter(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && isKeyCharacter(text[i]))
            ++i;
        const KeyKind kind = keyKindOf(text, start, i);
        if (kind == KeyKind::None)
            continue;
        auto value = valueAfterKey(text, start, i, kind);
        if (!value && kind == KeyKind::CardCode)
            value = cardCodeAfterBlanks(text, i);
        if (value && (kind != KeyKind::DigitCode || isDigitRun(text.mid(value->start, value->end - value->start)))) {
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

// The password of an address's user part: "https://ana:pw@host".
void hideAddressPasswords(QStringView text, Spans& spans)
{
    for (qsizetype at = text.indexOf(u"://"); at >= 0; at = text.indexOf(u"://", at + 1)) {
        const qsizetype start = at + 3;
        const qsizetype end = valueEnd(text, start, u"/?#\"'<>");
        const qsizetype userEnd = text.mid(start, end - start).lastIndexOf(u'@');
        const qsizetype colon = userEnd < 0 ? -1 : text.mid(start, userEnd).indexOf(u':');
        if (colon >= 0)
            spans.push_back({ start + colon + 1, start + userEnd });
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

// Card numbers in any key or none: 13 to 19 digits, possibly grouped by single spaces or dashes, with a valid
// check digit.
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
        while (i < text.size()) {
            if (isAsciiDigit(text[i])) {
                digits += text[i++];
            } else if ((text[i] == u' ' || text[i] == u'-') && i + 1 < text.size() && isAsciiDigit(text[i + 1])) {
                ++i;
            } else {
                break;
            }
        }
        const bool alone = i == text.size() || !isAsciiAlnum(text[i]);
        // Only Visa issued 13-digit cards; other 13-digit numbers are phones with their country code
        // ("5511987654325"), some of which pass the check digit.
        const bool cardLength = digits.size() >= 14 || (digits.size() == 13 && digits.startsWith(u'4'));
        if (alone && cardLength && digits.size() <= 19 && passesLuhn(digits))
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
    if (text.contains(u'%'))
        text = percentDecoded(std::move(text));
    Spans spans;
    hideKeyedValues(text, spans);
    hideSchemeCredentials(text, spans);
    hideAddressPasswords(text, spans);
    hideFormFieldValues(text, spans);
    hidePublicTokens(text, spans);
    hideOpaqueRuns(text, spans);
    hideCardNumbers(text, spans);
    if (spans.empty())
        return text;
    return withSpansHidden(text, std::move(spans));
}

} // namespace oravela
