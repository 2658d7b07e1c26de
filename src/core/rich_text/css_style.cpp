/*
 * Translates between inline CSS and the colour and size values held in delta attributes, in both
 * directions. cssDeclarations() splits a style attribute and drops refused values; its pairs are
 * in the form that deltaColorFromCss() and deltaSizeFromCss() read. The two opposite functions
 * turn delta values back into CSS, and the size pair shares one keyword table so that both
 * directions agree. Input that does not fit gives nullopt or an empty string, never an error.
 */
#include "core/rich_text/css_style.h"

#include "core/rich_text/ascii_chars.h"
#include "core/rich_text/rich_text_safety.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

// Looks for each marker anywhere in the value, in any letter case. The backslash is on the list
// because a CSS escape can spell a word such as "url" without its letters showing.
bool isDangerousCssValue(QStringView value)
{
    for (const QStringView marker : { QStringView(u"url("), QStringView(u"expression("), QStringView(u"\\"),
             QStringView(u"javascript:"), QStringView(u"@import"), QStringView(u"image(") }) {
        if (value.contains(marker, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

struct SizeKeyword
{
    QStringView delta;
    QStringView css;
};

// Read in both directions, so each keyword and each em size may appear only once.
constexpr SizeKeyword kSizeKeywords[] = { { u"small", u"0.75em" }, { u"large", u"1.5em" }, { u"huge", u"2.5em" } };

// Pads to two digits, so 10 gives "0A" and each channel keeps its place in the colour.
QString twoHexDigits(int value)
{
    return QString::number(std::clamp(value, 0, 255), 16).rightJustified(2, u'0').toUpper();
}

// "rgb(1, 2, 3)" or "rgba(1, 2, 3, 0.5)" as "#RRGGBB" or "#AARRGGBB".
std::optional<QString> deltaColorFromRgb(QStringView css)
{
    const qsizetype open = css.indexOf(u'(');
    if (open < 0 || !css.endsWith(u')'))
        return std::nullopt;
    const QStringView function = css.left(open).trimmed();
    if (function.compare(u"rgb", Qt::CaseInsensitive) != 0 && function.compare(u"rgba", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Takes what lies between the brackets: for "rgb(1, 2, 3)", 12 characters with the bracket at
    // 3, that is the 7 characters "1, 2, 3".
    const QList<QStringView> parts = css.mid(open + 1, css.size() - open - 2).split(u',');
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const double channel = parts[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(channel))
            return std::nullopt;
        // Clamped before rounding: a channel of 1e30 is full, not a number no int can hold.
        channels[i] = int(std::lround(std::clamp(channel, 0.0, 255.0)));
    }
    QString color = u'#' + twoHexDigits(channels[0]) + twoHexDigits(channels[1]) + twoHexDigits(channels[2]);
    if (parts.size() == 4) {
        bool ok = false;
        const double alpha = parts[3].trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        // An alpha of 1 or more leaves the six-digit form. Below that it goes in right after the
        // "#": 0.5 * 255 rounds to 128, so "rgba(1, 2, 3, 0.5)" becomes "#80010203".
        if (alpha < 1)
            color.insert(1, twoHexDigits(int(std::lround(std::max(alpha, 0.0) * 255))));
    }
    return color;
}

} // namespace

// Keeps source order and repeated properties, so a caller that wants the last one to win has to
// apply them in order. Entries without a colon are skipped.
QList<std::pair<QString, QString>> cssDeclarations(QStringView style)
{
    QList<std::pair<QString, QString>> declarations;
    for (const QStringView declaration : style.split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            continue;
        QStringView value = declaration.mid(colon + 1).trimmed();
        // The marker is 10 characters long and goes before the checks, so "red !important" is
        // stored as "red" and a lone "!important" counts as empty.
        if (value.endsWith(u"!important", Qt::CaseInsensitive))
            value = value.chopped(10).trimmed();
        if (value.isEmpty() || isDangerousCssValue(value))
            continue;
        declarations.append({ declaration.left(colon).trimmed().toString().toLower(), value.toString() });
    }
    return declarations;
}

std::optional<QString> deltaColorFromCss(QStringView css)
{
    const QString color = css.trimmed().toString();
    if (color.startsWith(u'#')) {
        if (!isSafeCssColor(color))
            return std::nullopt;
        if (color.size() == 4 || color.size() == 7)
            return color;
        // CSS puts the alpha last; deltas put it first.
        QString full = color;
        // The short form with alpha doubles each digit first: "#1238" becomes "#11223388", and
        // then "#88112233" once the last pair has moved to the front.
        if (color.size() == 5) {
            full = QStringLiteral("#");
            for (qsizetype i = 1; i < 5; ++i)
                full += QString(2, color[i]);
        }
        return (u'#' + full.mid(7, 2) + full.mid(1, 6)).toUpper();
    }
    if (color.contains(u'('))
        return deltaColorFromRgb(color);
    // Keywords that depend on context or paint nothing, so they have no fixed colour to store.
    static const QStringList kNotColors { QStringLiteral("inherit"), QStringLiteral("initial"), QStringLiteral("unset"),
        QStringLiteral("revert"), QStringLiteral("transparent"), QStringLiteral("currentcolor"),
        QStringLiteral("windowtext"), QStringLiteral("auto"), QStringLiteral("none") };
    const QString name = color.toLower();
    if (!isSafeCssColor(name) || kNotColors.contains(name))
        return std::nullopt;
    return name;
}

QString cssColorFromDelta(const QString& color)
{
    if (!isSafeCssColor(color))
        return {};
    if (color.size() != 9)
        return color;
    const int alpha = color.mid(1, 2).toInt(nullptr, 16);
    const int red = color.mid(3, 2).toInt(nullptr, 16);
    const int green = color.mid(5, 2).toInt(nullptr, 16);
    const int blue = color.mid(7, 2).toInt(nullptr, 16);
    // The alpha byte becomes a fraction with four significant digits: "#80010203" has 128 / 255
    // and gives "rgba(1,2,3,0.502)".
    return u"rgba(" + QString::number(red) + u',' + QString::number(green) + u',' + QString::number(blue) + u','
        + QString::number(alpha / 255.0, 'g', 4) + u')';
}

// "1.5em" gives "large" and "18px" gives "18". The em sizes must match the table exactly, so "2em"
// gives none, as do zero and negative pixel sizes.
std::optional<QString> deltaSizeFromCss(const QString& css)
{
    for (const SizeKeyword& keyword : kSizeKeywords) {
        if (css == keyword.css)
            return keyword.delta.toString();
    }
    if (!css.endsWith(u"px"))
        return std::nullopt;
    bool isNumber = false;
    const double pixels = css.chopped(2).toDouble(&isNumber);
    return isNumber && pixels > 0 ? std::optional(QString::number(pixels)) : std::nullopt;
}

// Accepts a JSON number or a string: 18 and "18" both give "18px", and "large" gives "1.5em". A
// missing attribute reads as an empty string, fails the number test and gives an empty result.
QString cssSizeFromDelta(const QJsonValue& size)
{
    if (size.isDouble())
        return size.toDouble() > 0 ? QString::number(size.toDouble()) + u"px" : QString();
    const QString text = size.toString();
    for (const SizeKeyword& keyword : kSizeKeywords) {
        if (text == keyword.delta)
            return keyword.css.toString();
    }
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber && number > 0 ? QString::number(number) + u"px" : QString();
}

} // namespace oravela
