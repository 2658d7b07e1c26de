/*
 * Writes delta operations into a QTextDocument and reads them back from the attributes stored on
 * its formats. Loading and editing share insertOp, while applyChange walks a change with one
 * running position and hands retains to formatRange and deletes to removeRange. Afterwards it runs
 * refreshLine over the touched lines, which settles lists and heading text. Reading back depends
 * on those stored attributes, so formats must come from m_formats.
 */
#include "core/widgets/rich_text/delta_text_document.h"

#include "core/rich_text/rich_text_format.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

namespace oravela {

namespace {

constexpr QChar kDeltaTextObjectChar = QChar::ObjectReplacementCharacter;

bool isEmbedFormat(const QTextFormat& format) { return format.objectType() == DeltaTextFormats::kEmbedObjectType; }

// An operation can carry inline and line attributes together. Text and embeds take the inline ones
// from here; line attributes belong to the line break.
QJsonObject inlineOnly(const QJsonObject& attributes)
{
    QJsonObject result;
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        if (!isLineAttribute(it.key()))
            result.insert(it.key(), it.value());
    }
    return result;
}

// A piece of a fragment to restyle, collected first so that restyling does not disturb the walk.
struct DeltaTextRestyle
{
    int start = 0;
    int end = 0;
    QTextCharFormat format;
};

} // namespace

// pointSizeF() is negative for a font sized in pixels, so 10 points stands in. The base must be
// positive because heading and keyword sizes are multiples of it.
DeltaTextDocument::DeltaTextDocument(QObject* parent)
    : OutsideTextDocument(parent)
    , m_formats(defaultFont().pointSizeF() > 0 ? defaultFont().pointSizeF() : 10.0)
{
    setIndentWidth(24);
}

void DeltaTextDocument::setDelta(const Delta& document)
{
    const bool undo = isUndoRedoEnabled();
    // Switching undo off drops the recorded steps and keeps the load from being recorded; the
    // caller's setting returns at the end.
    setUndoRedoEnabled(false);
    clear();
    QTextCursor cursor(this);
    const QList<DeltaOp>& ops = document.ops();
    for (qsizetype index = 0; index < ops.size(); ++index) {
        if (ops[index].isInsert())
            insertOp(cursor, ops[index], index == ops.size() - 1);
    }
    setUndoRedoEnabled(undo);
}

Delta DeltaTextDocument::deltaOfRange(int from, int to) const
{
    Delta delta;
    // For "ab" plus its break, the range [1, 3) gives "b" from the fragment and then the break at
    // position 2. A `from` past the end finds no valid block and gives an empty delta.
    for (QTextBlock block = findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start >= end)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QJsonObject attributes = DeltaTextFormats::inlineAttributesOf(format);
            const QString text = fragment.text().mid(start - fragment.position(), end - start);
            if (!isEmbedFormat(format)) {
                delta.insert(text, attributes);
                continue;
            }
            const QJsonObject embed = DeltaTextFormats::embedOf(format);
            // Qt joins neighbouring characters of equal format into one fragment, so a fragment
            // may hold several identical embeds. Each object character becomes its own embed, and
            // ordinary text that has picked up the embed's format stays text.
            for (const QChar character : text) {
                if (character == kDeltaTextObjectChar)
                    delta.insertEmbed(embed, attributes);
                else
                    delta.insert(QString(character), attributes);
            }
        }
        // A block's length counts its line break, so this is the break's position.
        const int lineEnd = block.position() + block.length() - 1;
        if (lineEnd >= from && lineEnd < to)
            delta.insert(QStringLiteral("\n"), DeltaTextFormats::lineAttributesOf(block.blockFormat()));
    }
    return delta;
}

void DeltaTextDocument::applyChange(const Delta& change)
{
    QTextCursor cursor(this);
    // The edit block belongs to the document, so edits made through the separate cursors in
    // formatRange and refreshLine join the same undo step.
    cursor.beginEditBlock();
    int position = 0;
    // characterCount() is at least 1, so a change of plain retains leaves touchedFrom above
    // touchedTo and nothing is refreshed.
    int touchedFrom = characterCount();
    int touchedTo = 0;
    for (const DeltaOp& op : change.ops()) {
        const int from = position;
        if (op.isRetain()) {
            if (!op.attributes().isEmpty())
                formatRange(position, op.length(), op.attributes());
            position = addDeltaLengths(position, op.length());
            if (op.attributes().isEmpty())
                continue;
        } else if (op.isDelete()) {
            // The position stays put after a delete, because the text that followed has moved up
            // to it.
            removeRange(cursor, position, op.length());
        } else {
            // The last place a cursor can stand is before the closing line break, so an insert
            // beyond it lands there.
            cursor.setPosition(std::min(position, characterCount() - 1));
            insertOp(cursor, op, false);
            position = addDeltaLengths(position, op.length());
        }
        touchedFrom = std::min(touchedFrom, from);
        touchedTo = std::max(touchedTo, position);
    }
    if (touchedFrom <= touchedTo) {
        // The line after the touched ones is refreshed too, since refreshLine chooses a line's
        // list by looking at the line before it. After the last line next() is invalid, and the
        // loop simply runs out of blocks.
        const QTextBlock last = findBlock(std::min(touchedTo, characterCount() - 1)).next();
        for (QTextBlock block = findBlock(touchedFrom); block.isValid(); block = block.next()) {
            refreshLine(block, true);
            if (block == last)
                break;
        }
    }
    cursor.endEditBlock();
}

void DeltaTextDocument::insertOp(QTextCursor& cursor, const DeltaOp& op, bool closesDocument)
{
    const QJsonObject& attributes = op.attributes();
    if (op.isEmbed()) {
        cursor.insertText(QString(kDeltaTextObjectChar), m_formats.embedFormat(op.embed(), inlineOnly(attributes)));
        return;
    }
    // "a\nb" splits into "a" and "b" with one break between them; a text ending in a break leaves
    // an empty last piece, which inserts nothing.
    const QStringList lines = op.text().split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString& text = lines[index];
        if (!text.isEmpty()) {
            // The current line's attributes go in as well, so text inserted into a heading is
            // drawn at heading size.
            const QJsonObject line = DeltaTextFormats::lineAttributesOf(cursor.blockFormat());
            cursor.insertText(text, m_formats.charFormat(inlineOnly(attributes), line));
        }
        if (index == lines.size() - 1)
            break;
        // The break closes the line it is typed into; the text after it keeps that line's old format.
        const QTextBlockFormat following = cursor.blockFormat();
        // The break's attributes are stored whole on the block, so deltaOfRange returns them with
        // the break.
        cursor.setBlockFormat(m_formats.blockFormat(attributes));
        const QTextBlock closed = cursor.block();
        // A QTextDocument already ends in a line break of its own. When "Hi\n" closes the
        // document, that break serves as the delta's last one; inserting a block would add an
        // empty line.
        if (closesDocument && index == lines.size() - 2 && lines.last().isEmpty()) {
            refreshLine(closed);
            break;
        }
        cursor.insertBlock(following, QTextCharFormat());
        refreshLine(closed);
    }
}

// Inline attributes go to the text and embeds in the range, the full set to lines whose break lies
// in it. With "ab" and its break, formatting 2 positions from 0 leaves the line alone, while 3
// formats it as well. Text is styled against the old line attributes here; the refresh in
// applyChange redraws it if a heading came or went.
void DeltaTextDocument::formatRange(int position, int length, const QJsonObject& attributes)
{
    const int end = position + length;
    QList<DeltaTextRestyle> restyles;
    QList<QTextBlock> lines;
    for (QTextBlock block = findBlock(position); block.isValid() && block.position() < end; block = block.next()) {
        const QJsonObject line = DeltaTextFormats::lineAttributesOf(block.blockFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(position, fragment.position());
            const int stop = std::min(end, fragment.position() + fragment.length());
            if (start >= stop)
                continue;
            const QTextCharFormat old = fragment.charFormat();
            const QJsonObject now
                = composeDeltaAttributes(DeltaTextFormats::inlineAttributesOf(old), inlineOnly(attributes), false);
            restyles.append({ start, stop,
                isEmbedFormat(old) ? m_formats.embedFormat(DeltaTextFormats::embedOf(old), now)
                                   : m_formats.charFormat(now, line) });
        }
        const int lineEnd = block.position() + block.length() - 1;
        if (lineEnd >= position && lineEnd < end)
            lines.append(block);
    }
    QTextCursor cursor(this);
    // Restyling changes no lengths, so the collected positions still hold. setCharFormat replaces
    // the format instead of merging into it, so no look of a dropped attribute lingers.
    for (const DeltaTextRestyle& restyle : restyles) {
        cursor.setPosition(restyle.start);
        cursor.setPosition(restyle.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(restyle.format);
    }
    for (const QTextBlock& block : lines) {
        const QJsonObject now
            = composeDeltaAttributes(DeltaTextFormats::lineAttributesOf(block.blockFormat()), attributes, false);
        QTextCursor(block).setBlockFormat(m_formats.blockFormat(now));
    }
}

void DeltaTextDocument::removeRange(QTextCursor& cursor, int position, int length)
{
    // The document's closing line break can't be removed: a delete reaching it stops before it.
    const int end = std::min(addDeltaLengths(position, length), characterCount() - 1);
    // Deleting only the closing break ends here: with 3 characters, position 2 and length 1, the
    // end is cut back to 2.
    if (end <= position)
        return;
    // A removed line break joins two lines; the joined line keeps the format of the later one.
    const QTextBlock surviving = findBlock(end);
    const bool joinsLines = findBlock(position) != surviving;
    // Copied before the removal, which can do away with that block. Deleting the break in "a\nb\n"
    // leaves the line "ab" with the format "b" had.
    const QTextBlockFormat kept = surviving.blockFormat();
    cursor.setPosition(position);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (joinsLines)
        cursor.setBlockFormat(m_formats.blockFormat(DeltaTextFormats::lineAttributesOf(kept)));
}

void DeltaTextDocument::refreshLine(const QTextBlock& block, bool restyleText)
{
    const QJsonObject line = DeltaTextFormats::lineAttributesOf(block.blockFormat());
    QTextCursor cursor(block);
    // Qt adds the list's indent to a block leaving the list, so the block format is set afresh
    // only after the removal.
    if (QTextList* list = block.textList())
        list->remove(block);
    cursor.setBlockFormat(m_formats.blockFormat(line));
    const QTextListFormat listFormat = DeltaTextFormats::listFormat(line);
    if (listFormat.style() != QTextListFormat::ListStyleUndefined) {
        // Joining the previous line's list continues its numbering; another style or indent starts
        // a new list. Checked and unchecked lines share the bullet style, so they can share a
        // list.
        QTextList* previous = block.previous().textList();
        if (previous && previous->format().style() == listFormat.style()
            && previous->format().indent() == listFormat.indent())
            previous->add(block);
        else
            cursor.createList(listFormat);
    }
    // Only a heading draws its text differently from what the text's own formats say.
    if (!restyleText && !line.contains(u"header"))
        return;
    QList<DeltaTextRestyle> restyles;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat old = fragment.charFormat();
        // Embeds are formatted without line attributes, so a heading makes no difference to them.
        if (!isEmbedFormat(old)) {
            restyles.append({ fragment.position(), fragment.position() + fragment.length(),
                m_formats.charFormat(DeltaTextFormats::inlineAttributesOf(old), line) });
        }
    }
    for (const DeltaTextRestyle& restyle : restyles) {
        cursor.setPosition(restyle.start);
        cursor.setPosition(restyle.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(restyle.format);
    }
}

} // namespace oravela

#include "moc_delta_text_document.cpp"
