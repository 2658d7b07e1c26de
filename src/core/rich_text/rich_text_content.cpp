/*
 * Reads stored rich text into editable documents and turns documents back into delta JSON, HTML,
 * plain text or chat markup. Delta JSON enters through opsFromDeltaJson, HTML or plain text
 * through opsFromStoredText, and operations from either JSON or converted HTML pass
 * sanitizeDeltaOps before a Delta is built from them. When one form yields nothing usable, the
 * reader tries the next, ending with a document that holds a single line break. Nothing is kept
 * between calls; the conversions from a controller leave it unchanged, while appendTemplateOps and
 * disposeController alter it.
 */
#include "core/rich_text/rich_text_content.h"

#include "core/rich_text/ascii_chars.h"
#include "core/rich_text/delta_sanitizer.h"
#include "core/rich_text/document_delta_text.h"
#include "core/rich_text/markdown_to_html.h"
#include "core/rich_text/stored_html_cleanup.h"
#include "core/rich_text/whatsapp_markup.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace oravela {

namespace {

Delta emptyRichTextDocument() { return Delta().insert(QStringLiteral("\n")); }

// The added line break ends the last line, as a document requires; it is added even when the text
// already ends with one.
Delta documentWithText(const QString& text) { return Delta().insert(text + u'\n'); }

// Plain text of stored HTML by plain text substitutions: line breaks for <br> and for the ends of
// paragraphs, divisions, items and headings; no tags; the common character references.
QString plainTextOfStoredHtml(const QString& html)
{
    static const QRegularExpression lineBreakTag(
        QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blockEnd(
        QStringLiteral("</(p|div|li|h[1-6])>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anyTag(QStringLiteral("<[^>]+>"));
    QString text = html;
    text.replace(lineBreakTag, QStringLiteral("\n"));
    text.replace(blockEnd, QStringLiteral("\n"));
    // Tags go before the character references are decoded. The other way round, escaped angle
    // brackets would turn into something that matches this pattern, and text the reader should see
    // would be deleted.
    text.replace(anyTag, QString());
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // Last, so that an escaped reference ("&amp;lt;") comes out as written ("&lt;").
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.trimmed();
}

QSet<QString> richTextBlockElements()
{
    return { QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("h1"), QStringLiteral("h2"),
        QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("ul"),
        QStringLiteral("ol"), QStringLiteral("li"), QStringLiteral("blockquote"), QStringLiteral("pre"),
        QStringLiteral("code"), QStringLiteral("table"), QStringLiteral("tr"), QStringLiteral("td"),
        QStringLiteral("th") };
}

bool looksLikeMarkdown(const QString& text)
{
    // The multiline option lets ^ match at the start of each line, so a list in the middle of a
    // text counts. A bold pair must open and close on the same line, since the dot does not match
    // a line break. One to three # need a blank right after them: "### Plan" matches, "#### Plan"
    // does not.
    static const QRegularExpression markdownMark(
        QStringLiteral("\\*\\*.+?\\*\\*|^#{1,3} |^[-*] |^\\d+\\. "), QRegularExpression::MultilineOption);
    return markdownMark.match(text).hasMatch();
}

std::unique_ptr<RichTextController> controllerOver(const Delta& document)
{
    return std::make_unique<RichTextController>(document);
}

} // namespace

// Accepts both stored shapes, a bare list of operations or an object with "ops". A missing key
// gives an undefined value, which is no array and so ends as nullopt. The cleaned list is returned
// without checking whether anything is left in it, so callers must cope with an empty one.
std::optional<QJsonArray> RichTextContent::opsFromDeltaJson(const QJsonValue& value)
{
    const QJsonValue ops = value.isObject() ? value.toObject().value(u"ops") : value;
    if (!ops.isArray() || ops.toArray().isEmpty())
        return std::nullopt;
    return sanitizeDeltaOps(ops.toArray());
}

// Gives nullopt only for blank text. HTML that converts to no operations falls through to the last
// line and is kept as literal text, markup included, so the content is not lost. The text is
// trimmed first: "  Hi  " becomes one insert of "Hi" plus a line break.
std::optional<QJsonArray> RichTextContent::opsFromStoredText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (looksLikeHtml(trimmed)) {
        const QString html = spanizeStyledFormatTags(stripWordListGlyphs(trimmed));
        const QJsonArray ops = sanitizeDeltaOps(htmlToDelta().convert(html).toJson());
        if (!ops.isEmpty())
            return ops;
    }
    return QJsonArray { QJsonObject { { QStringLiteral("insert"), QString(trimmed + u'\n') } } };
}

QString RichTextContent::plainTextFromStored(const QJsonValue& value, const QString& text)
{
    if (const auto ops = opsFromDeltaJson(value)) {
        // Embeds are dropped before the emptiness test, so a delta with nothing but a picture
        // counts as having no text and the stored text gets its turn.
        const QString fromDelta = documentDeltaPlainText(*ops).remove(QChar(0xFFFC)).trimmed();
        if (!fromDelta.isEmpty())
            return fromDelta;
    }
    // A body written from an editor holds a placeholder where a picture stood: it is no text to read or copy.
    const QString trimmed = QString(text).remove(QChar(0xFFFC)).trimmed();
    // Character references are decoded only in text that looks like HTML; plain text holding
    // "&amp;" comes back with it unchanged.
    if (trimmed.isEmpty() || !looksLikeHtml(trimmed))
        return trimmed;
    return plainTextOfStoredHtml(trimmed);
}

std::optional<QString> RichTextContent::htmlFromDeltaJson(const QJsonValue& value)
{
    const auto ops = opsFromDeltaJson(value);
    if (!ops)
        return std::nullopt;
    const QString html = documentDeltaHtml(*ops);
    return html.isEmpty() ? std::nullopt : std::optional(html);
}

// Only a "<" directly followed by an ASCII letter can open a tag, so "a < b > c" and "x <3" are
// plain text. The first such "<" settles the answer: if no ">" follows it, none can follow a later
// one either.
bool RichTextContent::looksLikeHtml(const QString& text)
{
    for (qsizetype at = text.indexOf(u'<'); at >= 0 && at + 1 < text.size(); at = text.indexOf(u'<', at + 1)) {
        // Any ">" after the first "<" and letter makes a tag.
        if (rich_text::isAsciiLetter(text[at + 1]))
            return text.indexOf(u'>', at + 2) >= 0;
    }
    return false;
}

// Tries the delta, then the stored text, then an empty document; a JSON error, an unusable shape
// or a list that makes no document moves on to the next form. The caller owns the controller
// returned.
std::unique_ptr<RichTextController> RichTextContent::controllerFromContent(const StoredContent& content)
{
    if (!content.deltaJson.isEmpty()) {
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(content.deltaJson.toUtf8(), &error);
        const QJsonValue value = json.isArray() ? QJsonValue(json.array()) : QJsonValue(json.object());
        const auto ops = error.error == QJsonParseError::NoError ? opsFromDeltaJson(value) : std::nullopt;
        if (const auto document = ops ? Delta::documentFromJson(*ops) : std::nullopt)
            return controllerOver(*document);
    }
    if (!content.plainText.isEmpty()) {
        const auto ops = looksLikeHtml(content.plainText) ? opsFromStoredText(content.plainText) : std::nullopt;
        if (const auto document = ops ? Delta::documentFromJson(*ops) : std::nullopt)
            return controllerOver(*document);
        // Plain text is taken as stored, without trimming, so leading blanks survive here, unlike
        // in documentFromHtmlOrText.
        return controllerOver(documentWithText(content.plainText));
    }
    return controllerOver(emptyRichTextDocument());
}

Delta RichTextContent::documentFromHtmlOrText(const QString& text)
{
    const auto ops = opsFromStoredText(text);
    if (!ops)
        return emptyRichTextDocument();
    if (const auto document = Delta::documentFromJson(*ops))
        return *document;
    // Reached when the operations make no document; the trimmed source text then stands in for
    // them.
    return documentWithText(text.trimmed());
}

std::unique_ptr<RichTextController> RichTextContent::controllerFromHtmlOrText(const QString& text)
{
    return controllerOver(documentFromHtmlOrText(text));
}

// Nullopt means either that the text shows no Markdown marks or that its conversion left no
// operations, so a caller can handle the original text as plain in both cases.
std::optional<QJsonArray> RichTextContent::opsFromAiMarkdown(const QString& text)
{
    if (!looksLikeMarkdown(text))
        return std::nullopt;
    const QJsonArray ops = sanitizeDeltaOps(htmlToDelta().convert(MarkdownToHtml::render(text)).toJson());
    return ops.isEmpty() ? std::nullopt : std::optional(ops);
}

HtmlToDelta RichTextContent::htmlToDelta() { return HtmlToDelta(richTextBlockElements()); }

bool RichTextContent::isEmptyController(const RichTextController& controller)
{
    // An embed appears in the plain text as U+FFFC, which trimming does not remove, so a document
    // holding only a picture is not empty.
    return controller.plainText().trimmed().isEmpty();
}

QString RichTextContent::plainTextFromController(const RichTextController& controller)
{
    return documentDeltaPlainText(controller.document());
}

QString RichTextContent::htmlFromController(const RichTextController& controller)
{
    return documentDeltaHtml(controller.document());
}

// Blank documents give nullopt before any HTML is made, so a caller can tell "no content" from the
// markup of an empty line.
std::optional<QString> RichTextContent::htmlOrNullFromController(const RichTextController& controller)
{
    if (isEmptyController(controller))
        return std::nullopt;
    return htmlFromController(controller);
}

// Writes the bare list of operations, without an "ops" object around it; controllerFromContent
// reads that shape back.
QString RichTextContent::deltaJsonFromController(const RichTextController& controller)
{
    return QString::fromUtf8(QJsonDocument(controller.document().toJson()).toJson(QJsonDocument::Compact));
}

QString RichTextContent::whatsappFromController(const RichTextController& controller)
{
    return quillDeltaToWhatsApp(controller.document().toJson());
}

void RichTextContent::appendTemplateOps(RichTextController& controller, const QJsonArray& ops)
{
    if (ops.isEmpty())
        return;
    const int length = controller.length();
    const QString text = controller.plainText();
    Delta change;
    // Insertion happens before the final line break, which stays the end of the document. With
    // "Hello" and its break the length is 6, so 5 positions are kept and the new content starts at
    // 5.
    change.retain(length - 1);
    // Leaves one empty line between old and new content: two breaks normally, one when the text
    // already ends with an empty line. A blank document gets no separator.
    if (!text.trimmed().isEmpty())
        change.insert(text.endsWith(u"\n\n") ? QStringLiteral("\n") : QStringLiteral("\n\n"));
    // Templates come from the service too: they get the same cleaning as any stored delta.
    const Delta templateOps = Delta::fromJson(sanitizeDeltaOps(ops));
    for (const DeltaOp& op : templateOps.ops()) {
        if (op.isInsert())
            change.push(op);
    }
    // The change's length counts the kept positions too, so they are subtracted. For length 6, a
    // separator of 2 and a template of 5, the change is 12 long and 7 are inserted; the cursor
    // goes to 6 + 7 - 1 = 12, just before the final line break.
    const int inserted = change.length() - (length - 1);
    controller.compose(change, TextSelection::collapsed(length + inserted - 1));
}

void RichTextContent::disposeController(RichTextController& controller)
{
    // The editor's paste handling may still be wired to this controller while its widget is torn down.
    controller.setReplaceTextHook([](int, int, const QJsonValue&) { return false; });
    controller.dispose();
}

// Counts text in UTF-16 units, as document positions do, so a character outside the basic plane
// counts as two. An embed takes one position.
int RichTextContent::deltaLength(const Delta& delta)
{
    int length = 0;
    for (const DeltaOp& op : delta.ops())
        length += op.isTextInsert() ? int(op.text().size()) : 1;
    return length;
}

} // namespace oravela
