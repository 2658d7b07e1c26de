/*
 * Builds a rich-text delta from HTML by walking its tokens once with a stack of open elements. The
 * top of the stack holds the formats in force, inherited ones included, so text takes its inline
 * formats from there, and a line's block formats go on the line break that ends it. Whether the
 * current line has content, and whether a blank is waiting, is carried from token to token to
 * decide which breaks and blanks are written. A table with our own style is first scanned ahead,
 * its cells read by nested builders; if that fails, nothing has been written and its tags are read
 * as ordinary elements.
 */
#include "core/rich_text/html_to_delta.h"

#include "core/rich_text/ascii_chars.h"
#include "core/rich_text/css_style.h"
#include "core/rich_text/document_table_data.h"
#include "core/rich_text/html_text.h"
#include "core/rich_text/html_tokenizer.h"
#include "core/rich_text/rich_text_safety.h"

#include <cmath>

namespace oravela {

namespace {

// These elements have no closing tag, so opening one would leave it on the stack, with its
// formats, until an outer element closes.
bool isVoidHtmlElement(QStringView name)
{
    static const QSet<QString> kVoid { QStringLiteral("area"), QStringLiteral("base"), QStringLiteral("br"),
        QStringLiteral("col"), QStringLiteral("embed"), QStringLiteral("hr"), QStringLiteral("img"),
        QStringLiteral("input"), QStringLiteral("link"), QStringLiteral("meta"), QStringLiteral("param"),
        QStringLiteral("source"), QStringLiteral("track"), QStringLiteral("wbr") };
    return kVoid.contains(name.toString());
}

// Elements whose contents are never text of the document.
bool isDroppedHtmlElement(QStringView name)
{
    return name == u"script" || name == u"style" || name == u"title" || name == u"iframe" || name == u"noembed"
        || name == u"noframes";
}

// What may stand between the cells of a table: its row and section tags and blanks.
bool isTableStructure(const HtmlToken& token)
{
    // The text is looked at before its references are decoded, so "&nbsp;" between two cells
    // counts as content and not as a blank.
    if (token.kind == HtmlToken::Kind::Text)
        return std::all_of(token.text.begin(), token.text.end(), rich_text::isHtmlSpace);
    return token.name == u"table" || token.name == u"tbody" || token.name == u"thead" || token.name == u"tfoot"
        || token.name == u"tr" || token.name == u"td" || token.name == u"th";
}

// Elements open deeper than this are read as if their tags were not there: each open element carries its
// own copy of the formats, so unbounded nesting would cost the square of its depth.
constexpr qsizetype kDeepestHtmlNesting = 100;

// One level of the stack. It starts as a copy of its parent and is then changed by its own tag, so
// the formats are complete at each level and closing an element is just a pop. `listDepth` counts
// the enclosing lists and `listTag` is the nearest one, "ul" or "ol".
struct HtmlOpenElement
{
    QString name;
    bool block = false;
    QJsonObject inlineAttributes;
    QJsonObject blockAttributes;
    int listDepth = 0;
    QString listTag;
};

// "Off" takes the key away instead of storing false, which is what undoes a format inherited from
// an outer element.
void setOrRemove(QJsonObject& attributes, const QString& key, bool on)
{
    if (on)
        attributes.insert(key, true);
    else
        attributes.remove(key);
}

// Numbers from 600 up are bold and smaller ones undo an inherited bold: "400" inside a <b> gives
// normal text. A value that is neither a number nor one of the four words changes nothing.
void applyFontWeight(QJsonObject& attributes, const QString& value)
{
    bool isNumber = false;
    const int weight = value.toInt(&isNumber);
    if (isNumber)
        setOrRemove(attributes, QStringLiteral("bold"), weight >= 600);
    else if (value == u"bold" || value == u"bolder")
        attributes.insert(QStringLiteral("bold"), true);
    else if (value == u"normal" || value == u"lighter")
        attributes.remove(u"bold");
}

// The value may list several words, so "underline line-through" sets both formats. Only a value
// that is exactly "none" clears them.
void applyTextDecoration(QJsonObject& attributes, const QString& value)
{
    if (value.contains(u"underline"))
        attributes.insert(QStringLiteral("underline"), true);
    if (value.contains(u"line-through"))
        attributes.insert(QStringLiteral("strike"), true);
    if (value == u"none") {
        attributes.remove(u"underline");
        attributes.remove(u"strike");
    }
}

// Answers an empty string for a refused font, which the caller takes as "leave the inherited
// font". Quotes are stripped only around a single family: "'Open Sans'" gives "Open Sans", while
// "'Open Sans', serif" stays whole, since its quotes belong to one entry of the list.
QString deltaFontFromCss(const QString& value)
{
    if (!isSafeCssFontFamily(value))
        return {};
    const QString family = value.trimmed();
    const bool quoted = family.size() >= 2 && !family.contains(u',')
        && ((family.startsWith(u'\'') && family.endsWith(u'\'')) || (family.startsWith(u'"') && family.endsWith(u'"')));
    return quoted ? family.mid(1, family.size() - 2).trimmed() : family;
}

// Colours and fonts are read from the value as written and keywords from its lower-case form. A
// declaration that cannot be read leaves the inherited format in place, and a later one replaces
// an earlier one for the same key.
void applySpanStyle(QJsonObject& attributes, const QString& style)
{
    for (const auto& [property, rawValue] : cssDeclarations(style)) {
        const QString value = rawValue.toLower();
        if (property == u"color") {
            if (const auto color = deltaColorFromCss(rawValue))
                attributes.insert(QStringLiteral("color"), *color);
        } else if (property == u"background-color" || property == u"background") {
            if (const auto color = deltaColorFromCss(rawValue))
                attributes.insert(QStringLiteral("background"), *color);
        } else if (property == u"font-family") {
            const QString font = deltaFontFromCss(rawValue);
            if (!font.isEmpty())
                attributes.insert(QStringLiteral("font"), font);
        } else if (property == u"font-size") {
            if (const auto size = deltaSizeFromCss(value))
                attributes.insert(QStringLiteral("size"), *size);
        } else if (property == u"font-weight") {
            applyFontWeight(attributes, value);
        } else if (property == u"font-style") {
            setOrRemove(attributes, QStringLiteral("italic"), value == u"italic" || value == u"oblique");
        } else if (property == u"text-decoration" || property == u"text-decoration-line") {
            applyTextDecoration(attributes, value);
        }
    }
}

// A "text-align" style overrides the "align" attribute, and an unknown alignment leaves the
// inherited one. `readIndent` is false for list items, whose indent comes from the nesting of
// their lists.
void applyBlockStyle(QJsonObject& attributes, const HtmlToken& tag, bool readIndent)
{
    QString align = tag.attribute(u"align").toLower();
    int indent = 0;
    for (const auto& [property, value] : cssDeclarations(tag.attribute(u"style"))) {
        if (property == u"text-align")
            align = value.toLower();
        // "rem" ends with "em" too, but "3rem" without its last two characters is "3r", which is
        // not a number, so it is ignored.
        if ((property == u"padding-left" || property == u"margin-left") && value.endsWith(u"em")) {
            bool isNumber = false;
            const double ems = value.chopped(2).toDouble(&isNumber);
            if (isNumber)
                indent = int(std::lround(ems / 3));
        }
    }
    if (align == u"left" || align == u"center" || align == u"right" || align == u"justify")
        attributes.insert(QStringLiteral("align"), align);
    if (readIndent && indent > 0)
        attributes.insert(QStringLiteral("indent"), std::min(indent, 16));
}

// Reads one range of tokens into one delta. A builder serves a single build(), which moves the
// delta out, and it keeps references to the token list and the block names, so both must outlive
// it.
class HtmlDeltaBuilder
{
public:
    HtmlDeltaBuilder(
        const QList<HtmlToken>& tokens, const QSet<QString>& blockElements, bool insideTableCell, HtmlReadingWork* work)
        : m_tokens(tokens)
        , m_work(work)
        , m_blockElements(blockElements)
        , m_insideTableCell(insideTableCell)
        , m_tableScanBudget(4 * tokens.size() + 64)
    {
        // The root stands for the document itself. Closing tags do not reach it, so top() has an
        // element to answer even when no tag is open.
        m_open.append(HtmlOpenElement {});
    }

    Delta build(qsizetype begin, qsizetype end)
    {
        for (qsizetype i = begin; i < end; ++i) {
            countHtmlSteps(m_work, 1);
            i = readToken(i, end);
        }
        // Elements left open are closed as if their tags had come, so an unclosed last block still
        // gives its formats to its line. Text outside a block is then ended with a plain break, so
        // a delta with content ends in a line break.
        while (m_open.size() > 1)
            closeTop();
        if (m_lineHasContent)
            endLine({});
        return std::move(m_delta);
    }

private:
    const HtmlOpenElement& top() const { return m_open.last(); }

    // Handles the token at `i`; answers the index of the last token it used.
    qsizetype readToken(qsizetype i, qsizetype end)
    {
        const HtmlToken& token = m_tokens[i];
        switch (token.kind) {
        case HtmlToken::Kind::Text:
            addText(token.text);
            return i;
        case HtmlToken::Kind::StartTag:
            return readStartTag(i, end);
        case HtmlToken::Kind::EndTag:
            readEndTag(token);
            return i;
        }
        return i;
    }

    qsizetype readStartTag(qsizetype i, qsizetype end)
    {
        const HtmlToken& tag = m_tokens[i];
        if (isDroppedHtmlElement(tag.name))
            return skipElement(i, end);
        // A break is written even on an empty line, so "a<br><br>b" keeps its empty line. It
        // carries the formats of the enclosing block.
        if (tag.name == u"br") {
            endLine(top().blockAttributes);
        } else if (tag.name == u"img") {
            addImage(tag);
        } else if (tag.name == u"table" && !m_insideTableCell
            && tag.attribute(u"style") == DocumentTableData::kHtmlTableStyle) {
            // A failed try has written nothing to the delta and opened no element, so the table
            // tag can still be opened like others and its contents read again as blocks.
            const qsizetype tableEnd = readOwnTable(i, end);
            if (tableEnd >= 0)
                return tableEnd;
            openElement(tag);
        } else if (!isVoidHtmlElement(tag.name)) {
            openElement(tag);
            // Has to go through closeInnermost(), because the element just opened may have been
            // flattened and not be on the stack.
            if (tag.selfClosing)
                closeInnermost();
        }
        return i;
    }

    // The first closing tag of the same name ends the element. Without one, the rest of the range
    // is dropped; the answer stays inside the range, so the caller's loop simply ends.
    qsizetype skipElement(qsizetype i, qsizetype end)
    {
        const QString& name = m_tokens[i].name;
        qsizetype j = i + 1;
        while (j < end && !(m_tokens[j].kind == HtmlToken::Kind::EndTag && m_tokens[j].name == name))
            ++j;
        countHtmlSteps(m_work, j - i);
        return std::min(j, end - 1);
    }

    void readEndTag(const HtmlToken& tag)
    {
        // Flattened elements lie inside the ones on the stack, so they are matched first. The
        // count proves that a matching name is among them, so the loop stops before it reaches the
        // stack.
        if (m_flattenedCount.value(tag.name) > 0) {
            while (closeInnermost() != tag.name) { }
            return;
        }
        for (qsizetype at = m_open.size() - 1; at > 0; --at) {
            countHtmlSteps(m_work, 1);
            // Closing an outer element closes what is still open inside it. In "<b><i>x</b>y</i>"
            // the "</b>" ends both formats, "y" is plain, and the late "</i>" finds nothing and is
            // ignored.
            if (m_open[at].name == tag.name) {
                while (!m_flattened.isEmpty())
                    closeInnermost();
                while (m_open.size() > at)
                    closeTop();
                return;
            }
        }
        // A stray "</br>" is read as a line break by browsers too.
        if (tag.name == u"br")
            endLine(top().blockAttributes);
    }

    void openElement(const HtmlToken& tag)
    {
        // The size includes the root, so 100 elements can be open. Deeper ones are only remembered
        // by name, so that their closing tags do not close an outer element of the same name.
        if (m_open.size() > kDeepestHtmlNesting) {
            m_flattened.append(tag.name);
            ++m_flattenedCount[tag.name];
            return;
        }
        HtmlOpenElement element = top();
        element.name = tag.name;
        element.block = m_blockElements.contains(tag.name);
        // Text before a nested block is a line of the outer block, so it is ended with the outer
        // formats. This must come before the append below: until then top() is still the parent,
        // which the two format methods rely on as well.
        if (element.block && m_lineHasContent)
            endLine(top().blockAttributes);
        applyBlockFormats(element, tag);
        applyInlineFormats(element.inlineAttributes, tag);
        m_open.append(std::move(element));
    }

    // Closes the innermost element, flattened or not; answers its name.
    QString closeInnermost()
    {
        if (m_flattened.isEmpty()) {
            const QString name = top().name;
            closeTop();
            return name;
        }
        const QString name = m_flattened.takeLast();
        --m_flattenedCount[name];
        return name;
    }

    // A block without content on its line writes no break, so "<p></p>" leaves no empty line. The
    // formats come from the element taken off, not from the parent that is now on top.
    void closeTop()
    {
        const HtmlOpenElement element = m_open.takeLast();
        if (element.block && m_lineHasContent)
            endLine(element.blockAttributes);
    }

    // Called while the parent is still on top. The formats below go by the tag name alone;
    // alignment and padding are read only for names given as block elements.
    void applyBlockFormats(HtmlOpenElement& element, const HtmlToken& tag) const
    {
        QJsonObject& attributes = element.blockAttributes;
        const QString& name = tag.name;
        if (name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6') {
            attributes.insert(QStringLiteral("header"), name[1].unicode() - u'0');
        } else if (name == u"blockquote") {
            attributes.insert(QStringLiteral("blockquote"), true);
        } else if (name == u"pre") {
            attributes.insert(QStringLiteral("code-block"), true);
        } else if (name == u"ul" || name == u"ol") {
            element.listDepth = top().listDepth + 1;
            element.listTag = name;
            // A list nested in an item starts its own lines: the outer item's alignment is not theirs.
            if (attributes.contains(u"list")) {
                attributes.remove(u"list");
                attributes.remove(u"align");
            }
        } else if (name == u"li") {
            const QString checked = tag.attribute(u"data-checked");
            QString list = top().listTag == u"ol" ? QStringLiteral("ordered") : QStringLiteral("bullet");
            // A missing attribute is null, while one without a value is empty but not null: "<li
            // data-checked>" is an unchecked item and a plain "<li>" follows its list.
            if (!checked.isNull())
                list = checked == u"true" ? QStringLiteral("checked") : QStringLiteral("unchecked");
            attributes.insert(QStringLiteral("list"), list);
            // An indent inherited from an outer item or a padded block would otherwise stay. A
            // top-level item then has none, an item at depth 3 gets 2, and the value stops at 16.
            attributes.remove(u"indent");
            if (top().listDepth > 1)
                attributes.insert(QStringLiteral("indent"), std::min(top().listDepth - 1, 16));
        }
        if (element.block)
            applyBlockStyle(attributes, tag, name != u"li");
    }

    void applyInlineFormats(QJsonObject& attributes, const HtmlToken& tag) const
    {
        const QString& name = tag.name;
        if (name == u"strong" || name == u"b") {
            attributes.insert(QStringLiteral("bold"), true);
        } else if (name == u"em" || name == u"i") {
            attributes.insert(QStringLiteral("italic"), true);
        } else if (name == u"u" || name == u"ins") {
            attributes.insert(QStringLiteral("underline"), true);
        } else if (name == u"s" || name == u"strike" || name == u"del") {
            // In "<pre><code>" the parent already makes the line a code block, so the inner tag
            // adds no inline format.
            attributes.insert(QStringLiteral("strike"), true);
        } else if (name == u"code" && !top().blockAttributes.contains(u"code-block")) {
            attributes.insert(QStringLiteral("code"), true);
        } else if (name == u"a") {
            const QString address = tag.attribute(u"href").trimmed();
            // A refused address also removes an inherited link, so text in this element does not
            // point to the address of an outer one.
            if (isSafeLinkAddress(address))
                attributes.insert(QStringLiteral("link"), address);
            else
                attributes.remove(u"link");
        } else if (name == u"span") {
            applySpanStyle(attributes, tag.attribute(u"style"));
        }
    }

    void addText(QStringView raw)
    {
        if (top().blockAttributes.contains(u"code-block"))
            addPreformattedText(raw);
        else
            addCollapsedText(raw);
    }

    // Runs of blanks become one blank, dropped at the ends of a line; "&nbsp;" is a blank that stays.
    void addCollapsedText(QStringView raw)
    {
        qsizetype i = 0;
        while (i < raw.size()) {
            if (rich_text::isHtmlSpace(raw[i])) {
                // Only the first blank of a run sets the formats, and the run may cross tags: "a
                // <b> b</b>" gives one plain blank. It is written only if content follows on the
                // same line.
                if (!m_pendingBlank)
                    m_pendingBlank = top().inlineAttributes;
                while (i < raw.size() && rich_text::isHtmlSpace(raw[i]))
                    ++i;
                continue;
            }
            const qsizetype start = i;
            while (i < raw.size() && !rich_text::isHtmlSpace(raw[i]))
                ++i;
            // Blanks are split off before references are decoded, so a blank from "&nbsp;" is not
            // collapsed: "a&nbsp; b" keeps two blanks.
            insertContent(decodeHtmlEntities(raw.mid(start, i - start), NoBreakSpace::AsSpace));
        }
    }

    void addPreformattedText(QStringView raw)
    {
        // A line break right after the opening tag is not part of the text.
        if (!m_lineHasContent && raw.startsWith(u'\n') && m_open.last().name == u"pre")
            raw = raw.mid(1);
        // Decoded before it is split, so a break written as "&#10;" also ends a line with the
        // formats of the code block.
        const QString text = decodeHtmlEntities(raw, NoBreakSpace::AsSpace);
        qsizetype start = 0;
        // Each line break ends a line, empty or not: "a\n\nb" gives "a", a break, another break,
        // and then "b", whose line stays open until more input ends it.
        while (start <= text.size()) {
            const qsizetype newline = text.indexOf(u'\n', start);
            const qsizetype stop = newline < 0 ? text.size() : newline;
            if (stop > start)
                insertContent(text.mid(start, stop - start));
            if (newline < 0)
                break;
            endLine(top().blockAttributes);
            start = newline + 1;
        }
    }

    void insertContent(const QString& text)
    {
        if (text.isEmpty())
            return;
        // Must run before the line is marked as having content; otherwise a blank at the start of
        // a line would be written.
        flushPendingBlank();
        m_delta.insert(text, top().inlineAttributes);
        m_lineHasContent = true;
    }

    void flushPendingBlank()
    {
        // With nothing on the line yet, the waiting blank is a leading one and is forgotten.
        if (m_pendingBlank && m_lineHasContent)
            m_delta.insert(QStringLiteral(" "), *m_pendingBlank);
        m_pendingBlank.reset();
    }

    void addImage(const HtmlToken& tag)
    {
        const QString source = tag.attribute(u"src").trimmed();
        if (!isSafeImageSource(source))
            return;
        flushPendingBlank();
        QJsonObject attributes;
        // Of the formats in force, only the link is passed on to a picture.
        if (top().inlineAttributes.contains(u"link"))
            attributes.insert(QStringLiteral("link"), top().inlineAttributes.value(u"link"));
        m_delta.insertEmbed(QJsonObject { { QStringLiteral("image"), source } }, attributes);
        m_lineHasContent = true;
    }

    // The formats of a line sit on its break, so the text before it needs no change. Resetting the
    // waiting blank is what drops blanks at the end of a line.
    void endLine(const QJsonObject& blockAttributes)
    {
        m_pendingBlank.reset();
        m_delta.insert(QStringLiteral("\n"), blockAttributes);
        m_lineHasContent = false;
    }

    // Reads the table starting at `begin` as a table embed; answers the index of its closing tag, or -1
    // when it is not a well-formed table of the embed's limits (it is then read as plain blocks).
    qsizetype readOwnTable(qsizetype begin, qsizetype end)
    {
        QList<DocumentTableData::Row> rows;
        int depth = 0;
        qsizetype cellStart = -1;
        for (qsizetype j = begin; j < end; ++j) {
            // Tables nested in tables that each fail late would be read again and again: past a budget of
            // reading, tables are plain blocks.
            if (--m_tableScanBudget < 0)
                return -1;
            countHtmlSteps(m_work, 1);
            const HtmlToken& token = m_tokens[j];
            const bool start = token.kind == HtmlToken::Kind::StartTag;
            const bool close = token.kind == HtmlToken::Kind::EndTag;
            // The opening tag at `begin` makes the depth 1, and the closing tag that brings it
            // back to 0 is the table's own.
            if (token.name == u"table" && (start || close))
                depth += start ? 1 : -1;
            if (depth == 0)
                return finishOwnTable(rows, j);
            // Tokens of an open cell or a nested table are passed over here. Only a "td" or "th"
            // closing at depth 1 ends the cell, so the cells of a nested table do not cut it
            // short.
            if (depth != 1 || (cellStart >= 0 && !(close && (token.name == u"td" || token.name == u"th"))))
                continue;
            // Anything between the cells would be lost in an embed: such a table is read as plain blocks.
            if (!isTableStructure(token))
                return -1;
            if (start && token.name == u"tr") {
                rows.append(DocumentTableData::Row());
            } else if (start && (token.name == u"td" || token.name == u"th")) {
                if (rows.isEmpty())
                    return -1;
                cellStart = j + 1;
            } else if (close && cellStart >= 0) {
                // The cell is the range from after its opening tag up to, but not including, its
                // closing tag.
                rows.last().append(readTableCell(cellStart, j));
                cellStart = -1;
            }
        }
        return -1;
    }

    // A separate builder starts with an empty stack, so formats around the table do not reach into
    // the cell. It reads tables inside the cell as plain blocks, which keeps builders from nesting
    // further.
    DocumentTableData::Cell readTableCell(qsizetype begin, qsizetype end) const
    {
        const Delta cellDelta = HtmlDeltaBuilder(m_tokens, m_blockElements, true, m_work).build(begin, end);
        DocumentTableData::Cell cell;
        for (const DeltaOp& op : cellDelta.ops()) {
            if (op.isTextInsert() || op.embedType() == u"image")
                cell.append(op.toJson());
        }
        return cell;
    }

    // The rows are checked by DocumentTableData::parse before anything is written, so -1 leaves
    // the delta untouched. On success an open line is ended first, so the embed starts a line of
    // its own, and a plain break follows it.
    qsizetype finishOwnTable(const QList<DocumentTableData::Row>& rows, qsizetype closeIndex)
    {
        QJsonArray rowsJson;
        for (const DocumentTableData::Row& row : rows) {
            QJsonArray cells;
            for (const DocumentTableData::Cell& cell : row) {
                QJsonArray ops;
                for (const QJsonObject& op : cell)
                    ops.append(op);
                cells.append(ops);
            }
            rowsJson.append(cells);
        }
        const auto table = DocumentTableData::parse(QJsonObject { { QStringLiteral("rows"), rowsJson } });
        if (!table)
            return -1;
        if (m_lineHasContent)
            endLine(top().blockAttributes);
        m_delta.insertEmbed(QJsonObject { { QStringLiteral("ovl-table"), table->encode() } });
        m_delta.insert(QStringLiteral("\n"));
        return closeIndex;
    }

    const QList<HtmlToken>& m_tokens;
    HtmlReadingWork* m_work;
    const QSet<QString>& m_blockElements;
    const bool m_insideTableCell;
    QList<HtmlOpenElement> m_open;
    // Filled only while the stack is at its limit, and emptied before an end tag pops an element
    // from the stack. `m_flattenedCount` must match it name for name; it lets readEndTag() test
    // for a name without a search.
    QList<QString> m_flattened;
    QHash<QString, int> m_flattenedCount;
    // Shared by all the tables this builder tries: 100 tokens allow 464 tokens of scanning in
    // total, however the tables are nested.
    qsizetype m_tableScanBudget = 0;
    Delta m_delta;
    bool m_lineHasContent = false;
    // The formats of the first blank in a run that is not written yet; no value when no blank is
    // waiting.
    std::optional<QJsonObject> m_pendingBlank;
};

} // namespace

HtmlToDelta::HtmlToDelta(QSet<QString> blockElements)
    : m_blockElements(std::move(blockElements))
{
}

Delta HtmlToDelta::convert(const QString& html, HtmlReadingWork* work) const
{
    const QList<HtmlToken> tokens = HtmlTokenizer::tokenize(html, work);
    return HtmlDeltaBuilder(tokens, m_blockElements, false, work).build(0, tokens.size());
}

} // namespace oravela
