#include "core/widgets/conversation/bubble_text_bound.h"

#include <algorithm>
#include <limits>

namespace oravela {

namespace {

constexpr QChar bubbleBreak(0x200B); // zero-width space: a place to break, drawn as nothing

bool endsRun(QChar c) { return c.isSpace() || c == QChar::LineSeparator || c == bubbleBreak; }

// A cut at `at` or a little before it, at a blank when one is near and never between the halves of a
// character written as two.
qsizetype bubbleCut(QStringView text, qsizetype at)
{
    constexpr qsizetype lookBack = 120;
    for (qsizetype k = at; k > 0 && k > at - lookBack; --k) {
        if (text[k - 1].isSpace())
            return k;
    }
    return at > 0 && text[at - 1].isHighSurrogate() ? at - 1 : at;
}

} // namespace

qsizetype BubbleTextBound::shownAfter(qsizetype presses)
{
    qsizetype shown = foldedLength;
    for (qsizetype press = 0; press < presses && shown < std::numeric_limits<qsizetype>::max() / 4; ++press)
        shown *= 4;
    return shown;
}

FoldedSpans foldedMarkupSpans(const QList<MarkupSpan>& spans, qsizetype shown)
{
    FoldedSpans folded;
    qsizetype room = shown;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const MarkupSpan& span = spans[i];
        if (span.text.size() <= room) {
            folded.spans.append(span);
            room -= span.text.size();
            continue;
        }
        const qsizetype cut = bubbleCut(span.text, room);
        if (cut > 0)
            folded.spans.append({ span.text.left(cut), span.style });
        folded.folded = true;
        break;
    }
    if (folded.folded)
        folded.spans.append({ QStringLiteral("…"), MarkupSpan::Style::plain });
    return folded;
}

FoldedHtml foldedBubbleHtml(const QString& html, qsizetype shown)
{
    FoldedHtml folded;
    folded.html.reserve(std::min(html.size(), shown * 2));
    qsizetype visible = 0;
    qsizetype run = 0;
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html[i];
        if (visible == shown) {
            folded.folded = true;
            break;
        }
        // A tag counts as a character: a text of empty list items or line breaks lays out line after line.
        if (c == u'<') {
            const qsizetype close = html.indexOf(u'>', i);
            const qsizetype end = close < 0 ? html.size() : close + 1;
            folded.html += QStringView(html).mid(i, end - i);
            i = end;
            ++visible;
            continue;
        }
        qsizetype length = 1;
        if (c == u'&') {
            // A character reference is short: its ";" is looked for a few places on, no further.
            const qsizetype semicolon = QStringView(html).mid(i, 12).indexOf(u';');
            length = semicolon > 0 ? semicolon + 1 : 1;
        } else if (c.isHighSurrogate() && i + 1 < html.size()) {
            length = 2;
        }
        run = endsRun(c) ? 0 : run + 1;
        if (run > BubbleTextBound::longestUnbrokenRun) {
            folded.html += bubbleBreak;
            run = 1;
        }
        folded.html += QStringView(html).mid(i, length);
        i += length;
        ++visible;
    }
    if (folded.folded)
        folded.html += QStringLiteral("…");
    return folded;
}

qsizetype BrokenRuns::placeOf(qsizetype position) const
{
    const auto before = std::upper_bound(breaks.begin(), breaks.end(), position);
    return position + qsizetype(before - breaks.begin());
}

BrokenRuns brokenLongRuns(const QString& text)
{
    BrokenRuns broken;
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        run = endsRun(text[i]) ? 0 : run + 1;
        // Never between the halves of a character written as two.
        if (run > BubbleTextBound::longestUnbrokenRun && !text[i].isLowSurrogate()) {
            broken.breaks.push_back(i);
            run = 1;
        }
    }
    if (broken.breaks.empty()) {
        broken.text = text;
        return broken;
    }
    broken.text.reserve(text.size() + qsizetype(broken.breaks.size()));
    qsizetype from = 0;
    for (const qsizetype at : broken.breaks) {
        broken.text += QStringView(text).mid(from, at - from);
        broken.text += bubbleBreak;
        from = at;
    }
    broken.text += QStringView(text).mid(from);
    return broken;
}

} // namespace oravela
