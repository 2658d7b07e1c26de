/*
 * Reads the formatting of a selection and builds the changes that alter it. The selection is
 * clamped to the document, then split into runs: line breaks for line attributes, stretches of
 * text and embeds for inline ones. selectionStyle intersects the attributes of those runs, while
 * formatChange and indentChange turn them into a Delta through changeOverRuns. Only
 * formatSelection touches a controller; the other functions leave their document as it is.
 */
#include "core/rich_text/rich_text_format.h"

#include <QList>

#include <algorithm>
#include <functional>

namespace oravela {

namespace {

// One character of a document with the attributes it carries.
struct FormatRun
{
    int position = 0;
    int length = 0;
    // Points into the document's own list of operations, so a run must not outlive that document
    // or a change to it.
    const DeltaOp* op = nullptr;
};

// The line breaks ending the lines that [start, end] touches, in order.
QList<FormatRun> lineBreaksOfRange(const Delta& document, int start, int end)
{
    QList<FormatRun> breaks;
    int position = 0;
    for (const DeltaOp& op : document.ops()) {
        if (op.isTextInsert()) {
            const QString& text = op.text();
            for (qsizetype index = text.indexOf(u'\n'); index >= 0; index = text.indexOf(u'\n', index + 1)) {
                const int at = position + int(index);
                if (at >= start)
                    breaks.append({ at, 1, &op });
                if (at >= end)
                    return breaks;
            }
        }
        position = addDeltaLengths(position, op.length());
    }
    return breaks;
}

// The inline runs covering [start, end): text without its line breaks, and embeds.
QList<FormatRun> inlineRunsOfRange(const Delta& document, int start, int end)
{
    QList<FormatRun> runs;
    int position = 0;
    for (const DeltaOp& op : document.ops()) {
        const int opEnd = addDeltaLengths(position, op.length());
        if (opEnd > start && position < end) {
            if (op.isEmbed()) {
                runs.append({ position, 1, &op });
            } else {
                const QString& text = op.text();
                int from = std::max(start, position);
                const int to = std::min(end, opEnd);
                while (from < to) {
                    const qsizetype lineBreak = text.indexOf(u'\n', from - position);
                    const int stop = lineBreak < 0 ? to : std::min(to, position + int(lineBreak));
                    if (stop > from)
                        runs.append({ from, stop - from, &op });
                    from = stop + 1;
                }
            }
        }
        if (opEnd >= end)
            break;
        position = opEnd;
    }
    return runs;
}

QJsonObject sharedAttributes(const QList<FormatRun>& runs)
{
    if (runs.isEmpty())
        return {};
    QJsonObject shared = runs.first().op->attributes();
    for (const FormatRun& run : runs) {
        const QJsonObject& attributes = run.op->attributes();
        // Starts from the first run's attributes and strikes out what another run lacks or holds
        // with a different value; a missing key reads as undefined, which equals no stored value.
        for (auto it = shared.begin(); it != shared.end();) {
            if (attributes.value(it.key()) != it.value())
                it = shared.erase(it);
            else
                ++it;
        }
    }
    return shared;
}

// A change formatting each run with what `attributesOf` gives it.
Delta changeOverRuns(const QList<FormatRun>& runs, const std::function<QJsonObject(const FormatRun&)>& attributesOf)
{
    Delta change;
    int position = 0;
    for (const FormatRun& run : runs) {
        change.retain(run.position - position);
        change.retain(run.length, attributesOf(run));
        position = run.position + run.length;
    }
    return change.chop();
}

int lastTextPosition(const Delta& document) { return std::max(document.length() - 1, 0); }

} // namespace

// This list decides whether formatChange writes to line breaks or to text. A line format missing
// from it would be put on the characters and never on the break.
bool isLineAttribute(QStringView key)
{
    return key == u"header" || key == u"align" || key == u"list" || key == u"blockquote" || key == u"indent"
        || key == u"code-block" || key == u"direction";
}

QJsonObject selectionStyle(const Delta& document, TextSelection selection)
{
    if (!selection.isValid())
        return {};
    const int last = lastTextPosition(document);
    const int start = std::clamp(selection.start(), 0, last);
    const int end = std::clamp(selection.end(), start, last);
    // A collapsed cursor looks at the one character before it. At the start of a line that
    // character is a line break, which gives no run, so no inline style is reported.
    QList<FormatRun> runs = start == end ? inlineRunsOfRange(document, std::max(start - 1, 0), start)
                                         : inlineRunsOfRange(document, start, end);
    if (start == end && start > 0 && !runs.isEmpty() && runs.last().position != start - 1)
        runs.clear();
    QJsonObject style = sharedAttributes(runs);
    for (auto it = style.begin(); it != style.end();) {
        // One operation can hold both text and its line break, so line attributes may show up on a
        // text run. They are dropped here and taken from the line breaks below.
        if (isLineAttribute(it.key()))
            it = style.erase(it);
        else
            ++it;
    }
    // The end is exclusive, so a selection stopping right after a break does not touch the next
    // line: with "ab" and "cd" on two lines, 0 to 3 searches up to 2 and finds only the first
    // break. A collapsed cursor still finds its own line.
    const QJsonObject lines = sharedAttributes(lineBreaksOfRange(document, start, std::max(end - 1, start)));
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (isLineAttribute(it.key()))
            style.insert(it.key(), it.value());
    }
    return style;
}

Delta formatChange(const Delta& document, TextSelection selection, const QString& key, const QJsonValue& value)
{
    if (!selection.isValid())
        return {};
    const int last = lastTextPosition(document);
    const int start = std::clamp(selection.start(), 0, last);
    // Clamping end against start keeps the range ordered, and the limit leaves the document's
    // final line break out of it.
    const int end = std::clamp(selection.end(), start, last);
    const QJsonObject attributes { { key, value } };
    const auto same = [&attributes](const FormatRun&) { return attributes; };
    if (isLineAttribute(key))
        return changeOverRuns(lineBreaksOfRange(document, start, std::max(end - 1, start)), same);
    return changeOverRuns(inlineRunsOfRange(document, start, end), same);
}

Delta indentChange(const Delta& document, TextSelection selection, int step)
{
    if (!selection.isValid())
        return {};
    const int last = lastTextPosition(document);
    const int start = std::clamp(selection.start(), 0, last);
    const int end = std::clamp(selection.end(), start, last);
    // Each line moves from its own level, so mixed indents keep their differences until a limit of
    // 0 or 8 is reached: levels 0 and 3 with step -1 become 0 and 2. A line without the attribute
    // counts as 0, and a result of 0 is written as null to remove it.
    return changeOverRuns(lineBreaksOfRange(document, start, std::max(end - 1, start)), [step](const FormatRun& run) {
        const int level = std::clamp(run.op->attributes().value(u"indent").toInt() + step, 0, 8);
        return QJsonObject { { QStringLiteral("indent"), level == 0 ? QJsonValue() : QJsonValue(level) } };
    });
}

void formatSelection(RichTextController& controller, const QString& key, const QJsonValue& value)
{
    const Delta change = formatChange(controller.document(), controller.selection(), key, value);
    // An empty change, such as an inline format on a collapsed cursor, is not composed, so no
    // change signals go out for it.
    if (!change.isEmpty())
        controller.compose(change, controller.selection());
}

} // namespace oravela
