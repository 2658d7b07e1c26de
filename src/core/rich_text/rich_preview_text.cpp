/*
 * Reduces HTML to preview text, on one line or on several, and adapts markup that stays HTML to a
 * dark theme. It works by successive replacements over the whole text instead of parsing, so the
 * order of the passes carries the logic. Tags that mean a break become characters first, the
 * remaining tags are removed, and only then are entities decoded and blanks collapsed. The
 * patterns and the letter table are built once, on first use, and shared by later calls.
 */
#include "core/rich_text/rich_preview_text.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace oravela {

namespace {

const QRegularExpression& previewBreakTag()
{
    static const QRegularExpression pattern(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& previewBlockEnd()
{
    // Only closing tags count, so a block gives one line break and not a second one for its
    // opening tag.
    static const QRegularExpression pattern(
        QStringLiteral("</(p|div|li|h[1-6]|blockquote|tr)>"), QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& previewAnyTag()
{
    static const QRegularExpression pattern(QStringLiteral("<[^>]+>"));
    return pattern;
}

const QHash<QString, QString>& previewAccentedLetters()
{
    // The keys are case-sensitive, because the case of the first letter decides between "á" and
    // "Á".
    static const QHash<QString, QString> letters { { QStringLiteral("&aacute;"), QStringLiteral("á") },
        { QStringLiteral("&Aacute;"), QStringLiteral("Á") }, { QStringLiteral("&agrave;"), QStringLiteral("à") },
        { QStringLiteral("&Agrave;"), QStringLiteral("À") }, { QStringLiteral("&acirc;"), QStringLiteral("â") },
        { QStringLiteral("&Acirc;"), QStringLiteral("Â") }, { QStringLiteral("&atilde;"), QStringLiteral("ã") },
        { QStringLiteral("&Atilde;"), QStringLiteral("Ã") }, { QStringLiteral("&eacute;"), QStringLiteral("é") },
        { QStringLiteral("&Eacute;"), QStringLiteral("É") }, { QStringLiteral("&ecirc;"), QStringLiteral("ê") },
        { QStringLiteral("&Ecirc;"), QStringLiteral("Ê") }, { QStringLiteral("&iacute;"), QStringLiteral("í") },
        { QStringLiteral("&Iacute;"), QStringLiteral("Í") }, { QStringLiteral("&oacute;"), QStringLiteral("ó") },
        { QStringLiteral("&Oacute;"), QStringLiteral("Ó") }, { QStringLiteral("&ocirc;"), QStringLiteral("ô") },
        { QStringLiteral("&Ocirc;"), QStringLiteral("Ô") }, { QStringLiteral("&otilde;"), QStringLiteral("õ") },
        { QStringLiteral("&Otilde;"), QStringLiteral("Õ") }, { QStringLiteral("&uacute;"), QStringLiteral("ú") },
        { QStringLiteral("&Uacute;"), QStringLiteral("Ú") }, { QStringLiteral("&uuml;"), QStringLiteral("ü") },
        { QStringLiteral("&Uuml;"), QStringLiteral("Ü") }, { QStringLiteral("&ccedil;"), QStringLiteral("ç") },
        { QStringLiteral("&Ccedil;"), QStringLiteral("Ç") } };
    return letters;
}

// Builds each replacement by calling `replace` with the match, for results that a fixed
// replacement text cannot express. Matches are found in the original text, so what a replacement
// inserts is not searched again in the same pass. Without a match the text comes back unchanged.
template <typename Replace>
QString previewReplaceMatches(const QString& text, const QRegularExpression& pattern, Replace replace)
{
    QString result;
    qsizetype last = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(text).mid(last, match.capturedStart() - last);
        result += replace(match);
        last = match.capturedEnd();
    }
    result += QStringView(text).mid(last);
    return result;
}

QString previewCharacterOf(const QRegularExpressionMatch& match, int base)
{
    bool ok = false;
    const uint code = match.captured(1).toUInt(&ok, base);
    // A number too large for `uint` or beyond the last Unicode code point leaves the reference as
    // written. Valid ones may lie above U+FFFF, which is why the conversion goes through UCS-4 and
    // can give two QChars.
    if (!ok || code > 0x10FFFF)
        return match.captured(0);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
}

// One style attribute's declarations adapted to a dark theme.
QString darkStyleValue(const QString& value)
{
    // The lookahead rejects a value that consists of just one of these words, so "background:none"
    // is not visible but "background:#ff0" is. The final \S demands that there is a value at all.
    static const QRegularExpression visibleBackground(
        QStringLiteral(
            "^\\s*(background|background-color)\\s*:\\s*(?!\\s*(transparent|none|initial|inherit|unset)\\s*$)\\S"),
        QRegularExpression::CaseInsensitiveOption);
    // Anchored at the start so that "background-color:" is not taken for a text colour.
    static const QRegularExpression textColor(
        QStringLiteral("^\\s*color\\s*:"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anyColor(
        QStringLiteral("^\\s*(color|background|background-color)\\s*:"), QRegularExpression::CaseInsensitiveOption);
    const QStringList declarations = value.split(u';');
    const bool background = std::any_of(declarations.cbegin(), declarations.cend(),
        [](const QString& declaration) { return visibleBackground.match(declaration).hasMatch(); });
    if (background) {
        const bool color = std::any_of(declarations.cbegin(), declarations.cend(),
            [](const QString& declaration) { return textColor.match(declaration).hasMatch(); });
        // A kept background needs a text colour that does not come from the dark theme, hence
        // black when none is given. If the value already ends in ";", the doubled separator is
        // just an empty declaration in CSS.
        return color ? value : value + QStringLiteral(";color:#000");
    }
    // Without a visible background the theme's own colours apply: "color:#333;font-weight:bold"
    // becomes "font-weight:bold", and "color:#333" alone leaves an empty value.
    QStringList kept;
    for (const QString& declaration : declarations) {
        if (!anyColor.match(declaration).hasMatch())
            kept.append(declaration);
    }
    return kept.join(u';');
}

} // namespace

QString flattenPreviewText(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("\\s*\\n+\\s*"));
    static const QRegularExpression blanks(QStringLiteral("[ \\t]{2,}"));
    // Trimmed before the replacement, otherwise a line break at either end would turn into a stray
    // bullet.
    QString flat = text.trimmed();
    flat.replace(breaks, QStringLiteral(" • "));
    flat.replace(blanks, QStringLiteral(" "));
    return flat;
}

QString decodePreviewEntities(const QString& text)
{
    QString decoded = text;
    decoded.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    static const QRegularExpression accented(
        QStringLiteral("&([aeiouc])(acute|grave|circ|tilde|uml|cedil);"), QRegularExpression::CaseInsensitiveOption);
    decoded = previewReplaceMatches(decoded, accented, [](const QRegularExpressionMatch& match) {
        // The pattern is wider than the table and ignores case, so it also matches "&euml;" or
        // "&AACUTE;"; those fall back to the text as written.
        return previewAccentedLetters().value(match.captured(0), match.captured(0));
    });
    static const QRegularExpression decimal(QStringLiteral("&#(\\d+);"));
    decoded = previewReplaceMatches(
        decoded, decimal, [](const QRegularExpressionMatch& match) { return previewCharacterOf(match, 10); });
    static const QRegularExpression hexadecimal(QStringLiteral("&#x([0-9a-fA-F]+);"));
    decoded = previewReplaceMatches(
        decoded, hexadecimal, [](const QRegularExpressionMatch& match) { return previewCharacterOf(match, 16); });
    // Decoded last so that "&amp;lt;" ends as the literal "&lt;" and not as "<".
    return decoded.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

QString htmlToInlineText(const QString& html)
{
    QString text = html;
    // A break inside a block becomes a blank and the end of a block a bullet:
    // "<p>One<br>two</p><p>Three</p>" gives "One two • Three".
    text.replace(previewBreakTag(), QStringLiteral(" "));
    text.replace(previewBlockEnd(), QStringLiteral("\n"));
    text.remove(previewAnyTag());
    // Entities wait until the tags are gone; a decoded "&lt;b&gt;" would otherwise be removed as a
    // tag.
    return flattenPreviewText(decodePreviewEntities(text));
}

QString htmlToPlainText(const QString& html)
{
    static const QRegularExpression listItem(QStringLiteral("<li[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blanks(QStringLiteral("[ \\t]{2,}"));
    static const QRegularExpression emptyLines(QStringLiteral("\\n{3,}"));
    QString text = html;
    text.replace(previewBreakTag(), QStringLiteral("\n"));
    text.replace(previewBlockEnd(), QStringLiteral("\n"));
    // Has to run before the general tag removal, which would take the item tags without leaving a
    // dash. "<li>One</li><li>Two</li>" gives "- One" and "- Two" on separate lines.
    text.replace(listItem, QStringLiteral("- "));
    text.remove(previewAnyTag());
    text = decodePreviewEntities(text);
    text.replace(blanks, QStringLiteral(" "));
    // Three or more line breaks shrink to two, which leaves at most one empty line between blocks.
    text.replace(emptyLines, QStringLiteral("\n\n"));
    return text.trimmed();
}

QString stripInlineColors(const QString& html)
{
    static const QRegularExpression style(
        QStringLiteral("style=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    QString result = previewReplaceMatches(html, style, [](const QRegularExpressionMatch& match) {
        return QStringLiteral("style=\"%1\"").arg(darkStyleValue(match.captured(1)));
    });
    // The colour of a font tag is an attribute of its own, which the style pass does not reach.
    // The captured part keeps the attributes before it, so `<font size="2" color="red">` becomes
    // `<font size="2">`.
    static const QRegularExpression fontColor(
        QStringLiteral("<font([^>]*?)\\scolor=\"[^\"]*\""), QRegularExpression::CaseInsensitiveOption);
    return result.replace(fontColor, QStringLiteral("<font\\1"));
}

} // namespace oravela
