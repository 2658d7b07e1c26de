/*
 * Formats, masks and reads the Brazilian documents, phones, amounts and dates that forms show and
 * take. The formatters come either as shared objects built at first use or as new ones owned by
 * the caller. The text operations reduce their input to digits and then choose a form by the digit
 * count, or leave the text as it is. Amounts pass through parseCurrencyCents, which decides for
 * both readers what counts as an amount, and dateError relies on parseDate in the same way, so
 * message and value agree.
 */
#include "core/utils/app_masks.h"

#include "core/utils/mask_pattern.h"
#include "core/utils/money_text.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oravela {

namespace {

// Takes ASCII digits alone; QChar::isDigit would also accept digits of other scripts.
bool isDigitChar(QChar c) { return c >= u'0' && c <= u'9'; }

// The characters the currency reader keeps, with "," turned into the decimal point.
QString amountCharacters(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        if (isDigitChar(c))
            kept.append(c);
        else if (c == u',')
            kept.append(u'.');
    }
    return kept;
}

// A "-" counts as a sign only ahead of the first digit: "-5" and "R$ -5" are negative, "5-3" is
// not.
bool hasMinusBeforeDigits(const QString& text)
{
    for (const QChar c : text) {
        if (isDigitChar(c))
            return false;
        if (c == u'-')
            return true;
    }
    return false;
}

// A date typed with a two-digit year (28/02/27).
const QRegularExpression& shortYearDate()
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{2}/\\d{2}/\\d{2}$"));
    return pattern;
}

// An impossible day such as 31/02 gives nullopt and is not moved into March.
std::optional<QDate> strictDate(int day, int month, int year)
{
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

} // namespace

const std::shared_ptr<PatternMask>& AppMasks::cpf()
{
    // A local static is initialised once, so every caller gets the same mask along with the input
    // it remembers.
    static const auto mask = std::make_shared<PatternMask>(cpfPattern);
    return mask;
}

const std::shared_ptr<PatternMask>& AppMasks::cnpj()
{
    static const auto mask = std::make_shared<PatternMask>(cnpjPattern);
    return mask;
}

const std::shared_ptr<PatternMask>& AppMasks::cep()
{
    static const auto mask = std::make_shared<PatternMask>(cepPattern);
    return mask;
}

const std::shared_ptr<PatternMask>& AppMasks::date()
{
    static const auto mask = std::make_shared<PatternMask>(datePattern);
    return mask;
}

const std::shared_ptr<PhoneInputFormatter>& AppMasks::phone()
{
    static const auto formatter = std::make_shared<PhoneInputFormatter>();
    return formatter;
}

const std::shared_ptr<CpfCnpjInputFormatter>& AppMasks::cpfCnpj()
{
    static const auto formatter = std::make_shared<CpfCnpjInputFormatter>();
    return formatter;
}

const std::shared_ptr<CharacterFilter>& AppMasks::decimal()
{
    // The test sees one character at a time, so it cannot tell a second comma from the first;
    // parseCurrencyCents turns such a text down.
    static const auto filter = std::make_shared<CharacterFilter>(
        CharacterFilter::Options { [](QChar c) { return isDigitChar(c) || c == u','; } });
    return filter;
}

const std::shared_ptr<CharacterFilter>& AppMasks::digitsOnly()
{
    static const auto filter = std::make_shared<CharacterFilter>(CharacterFilter::Options { isDigitChar });
    return filter;
}

std::unique_ptr<CurrencyInputFormatter> AppMasks::currency(bool allowNegative)
{
    return std::make_unique<CurrencyInputFormatter>(allowNegative);
}

std::unique_ptr<PatternMask> AppMasks::newCpf() { return std::make_unique<PatternMask>(cpfPattern); }

std::unique_ptr<PatternMask> AppMasks::newCep(const QString& initialText)
{
    return std::make_unique<PatternMask>(cepPattern, initialText);
}

std::unique_ptr<PatternMask> AppMasks::newDate() { return std::make_unique<PatternMask>(datePattern); }

std::unique_ptr<TimeOfDayMask> AppMasks::newTime() { return std::make_unique<TimeOfDayMask>(); }

QString AppMasks::strip(QStringView text) { return digitsOf(text); }

QString AppMasks::formatDocument(const QString& text)
{
    if (text.isEmpty())
        return {};
    // A document with letters (the alphanumeric CNPJ) is no digit mask's: masking it would drop its letters.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); }))
        return text;
    // Stripping first makes a bare and an already masked document come out alike: "12345678901"
    // and "123.456.789-01" both give the latter.
    const QString digits = strip(text);
    if (digits.size() == 11)
        return fillMaskPattern(cpfPattern, digits);
    if (digits.size() == 14)
        return fillMaskPattern(cnpjPattern, digits);
    return text;
}

QString AppMasks::formatPhone(const QString& text)
{
    if (text.isEmpty())
        return {};
    if (!PhoneInputFormatter::fieldText(text))
        return text;
    QString digits = strip(text);
    // The length is checked because 55 can also be an area code: "55999998888" has 11 digits and
    // keeps them all, while "5511999998888" has 13 and becomes "11999998888".
    if (digits.startsWith(u"55") && (digits.size() == 12 || digits.size() == 13))
        digits.remove(0, 2);
    if (digits.size() == 11)
        return StatelessDigitMask(mobilePattern).maskText(digits);
    if (digits.size() == 10)
        return StatelessDigitMask(landlinePattern).maskText(digits);
    return text;
}

QString AppMasks::maskSensitive(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Characters as the reader sees them: an emoji or a letter with its accent is one, however many code
    // units it takes.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype characters = 0;
    while (finder.toNextBoundary() >= 0)
        ++characters;
    // Short values get a fixed mask, so neither their characters nor their length shows.
    if (characters <= 4)
        return QStringLiteral("****");
    // Walks back four graphemes from the end, so the cut never splits one; with ten characters,
    // six become "*" and the last four stay.
    finder.toEnd();
    for (int i = 0; i < 4; ++i)
        finder.toPreviousBoundary();
    return QString(characters - 4, u'*') + text.mid(finder.position());
}

QString AppMasks::formatCurrency(std::optional<double> amount)
{
    if (!amount)
        return {};
    // Goes through whole cents, so the text is built from an integer and not from a binary
    // fraction.
    const auto cents = roundedCents(*amount * 100.0);
    return cents ? formatCents(*cents) : QString();
}

std::optional<double> AppMasks::parseCurrency(const QString& text, bool allowNegative)
{
    // Exactly the amounts the cents reader takes.
    if (!parseCurrencyCents(text, allowNegative))
        return std::nullopt;
    bool ok = false;
    // The value keeps every decimal typed: "1,995" gives 1.995 here, while parseCurrencyCents
    // rounds it to 200.
    const double value = amountCharacters(text).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return allowNegative && hasMinusBeforeDigits(text) ? -value : value;
}

std::optional<qint64> AppMasks::parseCurrencyCents(const QString& text, bool allowNegative)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QString kept = amountCharacters(text);
    // Thousands dots are gone by now and each "." stands for a typed comma: "1.234,56" has become
    // "1234.56". Two commas make three parts and are refused, as is a text without digits.
    const QStringList parts = kept.split(u'.');
    if (parts.size() > 2 || kept.isEmpty() || kept == u".")
        return std::nullopt;
    bool ok = true;
    // An empty whole part counts as 0, so ",50" is 50 cents; one too long for 64 bits clears ok
    // and is refused below.
    const qint64 units = parts.at(0).isEmpty() ? 0 : parts.at(0).toLongLong(&ok);
    const QString fraction = parts.size() == 2 ? parts.at(1) : QString();
    // The padding gives a short fraction its right weight: "5" becomes "500", cut to "50", and an
    // empty one becomes "00".
    const qint64 hundredths = QString(fraction + QStringLiteral("00")).left(2).toLongLong();
    // The third decimal alone decides the rounding: "1,2349" stays at 123 cents.
    const bool roundUp = fraction.size() > 2 && fraction.at(2) >= u'5';
    // May reach 100 and carry into the units: "1,995" gives 99 + 1, so 1 * 100 + 100 = 200 cents.
    const qint64 extra = hundredths + (roundUp ? 1 : 0);
    // Compares by dividing the limit, since units * 100 could overflow before it was checked.
    if (!ok || units > (maxMoneyCents - extra) / 100)
        return std::nullopt;
    const qint64 cents = units * 100 + extra;
    return allowNegative && hasMinusBeforeDigits(text) ? -cents : cents;
}

std::optional<QDate> AppMasks::parseDate(const QString& text)
{
    static const QRegularExpression fullDate(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    QString value = text.trimmed();
    // Puts the century before the last two digits, so "28/02/27" becomes "28/02/2027" and passes
    // the full pattern below.
    if (shortYearDate().match(value).hasMatch())
        value.insert(value.size() - 2, QStringLiteral("20"));
    const QRegularExpressionMatch match = fullDate.match(value);
    if (!match.hasMatch())
        return std::nullopt;
    return strictDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

std::optional<QString> AppMasks::dateError(const QString& text)
{
    const QString value = text.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    // Ten characters make a full date; anything shorter is unfinished unless it has the two-digit
    // year form, which parseDate completes.
    if (value.size() < 10 && !shortYearDate().match(value).hasMatch())
        return QStringLiteral("Data incompleta: digite dia, mês e ano, por exemplo 28/02/2027.");
    if (!parseDate(value))
        return QStringLiteral("Essa data não existe: confira o dia e o mês.");
    return std::nullopt;
}

// Looks at digits only, so "28/02/2027" and "28022027" both give "2027-02-28". Unlike parseDate it
// takes no two-digit year, which leaves six digits.
std::optional<QString> AppMasks::brDateToIso(const QString& text)
{
    const QString digits = strip(text);
    if (digits.size() != 8)
        return std::nullopt;
    const auto date = strictDate(digits.mid(0, 2).toInt(), digits.mid(2, 2).toInt(), digits.mid(4, 4).toInt());
    if (!date)
        return std::nullopt;
    return date->toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace oravela
