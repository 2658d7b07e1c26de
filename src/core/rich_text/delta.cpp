/*
 * Builds, combines and cuts rich-text deltas, which are lists of insert, retain and delete
 * operations. Changes to the list pass through push(), which merges neighbours, except where
 * composeInPlace() splices in a stretch that compose() has already built. compose() walks two
 * deltas in step with a cursor on each, and composeInPlace() applies the same walk to just the
 * operations around an edit. Lengths count positions, so operations are split wherever the two
 * sides' boundaries differ.
 */
#include "core/rich_text/delta.h"

#include <limits>

namespace oravela {

namespace {

// Walks a delta's operations, handing out pieces of a given length. Past the end it hands out endless
// plain retains, as a change implicitly keeps whatever follows it.
class DeltaComposeCursor
{
public:
    // Holds a reference to the list, which must stay alive and unchanged while the cursor is in
    // use.
    explicit DeltaComposeCursor(const QList<DeltaOp>& ops)
        : m_ops(ops)
    {
    }

    bool hasNext() const { return m_index < m_ops.size(); }

    // At the end this is the largest int, so the std::min() in compose() picks the other side's
    // length.
    int peekLength() const { return hasNext() ? m_ops[m_index].length() - m_offset : std::numeric_limits<int>::max(); }

    DeltaOp::Kind peekKind() const { return hasNext() ? m_ops[m_index].kind() : DeltaOp::Kind::Retain; }

    // Gives at most `length` positions and never crosses into the next operation. On an operation
    // of length 5, next(2) gives the first two positions, and a following next(9) gives only the
    // remaining three and moves on.
    DeltaOp next(int length = std::numeric_limits<int>::max())
    {
        if (!hasNext())
            return DeltaOp::retain(length);
        const DeltaOp& op = m_ops[m_index];
        const int offset = m_offset;
        const int left = op.length() - offset;
        if (length >= left) {
            ++m_index;
            m_offset = 0;
            return offset == 0 ? op : op.part(offset, left);
        }
        m_offset += length;
        return op.part(offset, length);
    }

private:
    const QList<DeltaOp>& m_ops;
    qsizetype m_index = 0;
    int m_offset = 0;
};

} // namespace

QJsonObject composeDeltaAttributes(const QJsonObject& base, const QJsonObject& over, bool keepNull)
{
    QJsonObject result = over;
    if (!keepNull) {
        for (auto it = result.begin(); it != result.end();) {
            if (it->isNull())
                it = result.erase(it);
            else
                ++it;
        }
    }
    for (auto it = base.begin(); it != base.end(); ++it) {
        // Tests `over` and not `result`: a key that `over` sets to null may already be erased from
        // `result`, and must not come back from `base`. With base bold:true and over bold:null the
        // result is empty, or bold:null when keepNull is set.
        if (!over.contains(it.key()))
            result.insert(it.key(), it.value());
    }
    return result;
}

Delta::Delta(const QList<DeltaOp>& ops)
{
    for (const DeltaOp& op : ops)
        push(op);
}

Delta Delta::fromJson(const QJsonArray& ops)
{
    Delta delta;
    for (const QJsonValue& value : ops) {
        if (const auto op = DeltaOp::fromJson(value))
            delta.push(*op);
    }
    return delta;
}

std::optional<Delta> Delta::documentFromJson(const QJsonArray& ops)
{
    Delta document;
    bool sawInsert = false;
    for (const QJsonValue& value : ops) {
        const auto op = DeltaOp::fromJson(value);
        if (!op || !op->isInsert())
            continue;
        // Tracked apart from the document because push() drops inserts of length zero, and a list
        // holding only those still counts as a document.
        sawInsert = true;
        document.push(*op);
    }
    if (!sawInsert)
        return std::nullopt;
    // A document that ends in an embed needs the line break too, hence the test for a text insert.
    if (document.isEmpty() || !document.m_ops.last().isTextInsert() || !document.m_ops.last().text().endsWith(u'\n'))
        document.insert(QStringLiteral("\n"));
    return document;
}

QJsonArray Delta::toJson() const
{
    QJsonArray json;
    for (const DeltaOp& op : m_ops)
        json.append(op.toJson());
    return json;
}

int Delta::length() const
{
    int total = 0;
    for (const DeltaOp& op : m_ops)
        total = addDeltaLengths(total, op.length());
    return total;
}

QString Delta::plainText() const
{
    QString text;
    for (const DeltaOp& op : m_ops) {
        if (op.isTextInsert())
            text += op.text();
        else if (op.isEmbed())
            text += QChar(0xFFFC);
    }
    return text;
}

Delta& Delta::insert(const QString& text, const QJsonObject& attributes)
{
    return push(DeltaOp::insertText(text, attributes));
}

Delta& Delta::insertEmbed(const QJsonObject& embed, const QJsonObject& attributes)
{
    return push(DeltaOp::insertEmbed(embed, attributes));
}

Delta& Delta::retain(int length, const QJsonObject& attributes) { return push(DeltaOp::retain(length, attributes)); }

Delta& Delta::remove(int length) { return push(DeltaOp::remove(length)); }

// Operations of zero length are dropped. Otherwise the new one merges with its neighbour when it
// can: pushing insert "b" onto insert "a", delete 2 steps back over the delete and gives insert
// "ab", delete 2. Embeds never merge, even when their attributes are equal.
Delta& Delta::push(const DeltaOp& op)
{
    if (op.length() <= 0)
        return *this;
    qsizetype index = m_ops.size();
    if (index > 0) {
        DeltaOp& last = m_ops[index - 1];
        if (op.isDelete() && last.isDelete()) {
            last.extend(op.length());
            return *this;
        }
        // An insert next to a delete goes first: both orders mean the same, one form keeps deltas comparable.
        if (last.isDelete() && op.isInsert()) {
            --index;
            // The delete was the only operation, so there is nothing before it to merge with.
            if (index == 0) {
                m_ops.prepend(op);
                return *this;
            }
        }
        DeltaOp& before = m_ops[index - 1];
        if (before.attributes() == op.attributes()) {
            if (before.isTextInsert() && op.isTextInsert()) {
                before.appendText(op.text());
                return *this;
            }
            if (before.isRetain() && op.isRetain()) {
                before.extend(op.length());
                return *this;
            }
        }
    }
    // `index` is the end of the list, or the place just before a final delete when an insert
    // stepped over it.
    m_ops.insert(index, op);
    return *this;
}

Delta& Delta::chop()
{
    if (!m_ops.isEmpty() && m_ops.last().isRetain() && m_ops.last().attributes().isEmpty())
        m_ops.removeLast();
    return *this;
}

// Composing insert "abc" with retain 1, insert "X", delete 1 takes "a", adds "X", drops "b" and
// passes on "c", giving "aXc".
Delta Delta::compose(const Delta& other) const
{
    DeltaComposeCursor mine(m_ops);
    DeltaComposeCursor theirs(other.m_ops);
    Delta result;
    result.m_ops.reserve(m_ops.size() + other.m_ops.size());
    while (mine.hasNext() || theirs.hasNext()) {
        if (!theirs.hasNext()) {
            // The rest of the change is an implicit plain retain: everything left stays as it is.
            while (mine.hasNext())
                result.push(mine.next());
            break;
        }
        // Their insert uses up none of our positions, so it goes out before our side moves.
        if (theirs.peekKind() == DeltaOp::Kind::Insert) {
            result.push(theirs.next());
            continue;
        }
        // Text we already deleted does not exist for the other change, so our delete passes
        // through without using up any of its length.
        if (mine.peekKind() == DeltaOp::Kind::Delete) {
            result.push(mine.next());
            continue;
        }
        // The shorter of the two pieces, so both next() calls return exactly this length and
        // describe the same positions.
        const int length = std::min(mine.peekLength(), theirs.peekLength());
        DeltaOp own = mine.next(length);
        const DeltaOp change = theirs.next(length);
        if (change.isRetain()) {
            // A plain retain keeps the operation as it is (the common case: everything around an edit).
            if (!change.attributes().isEmpty())
                own.setAttributes(composeDeltaAttributes(own.attributes(), change.attributes(), own.isRetain()));
            result.push(own);
        } else if (own.isRetain()) {
            result.push(change);
        }
        // A delete over an insert of ours: both vanish.
    }
    return result.chop();
}

// Cuts out a window of operations around the edit, composes just that and puts it back. With
// lengths 10, 5, 4, 3, 8 and a change of retain 16, delete 1, the window is the 5, 4 and 3. It
// starts at position 10, so the change becomes retain 6, delete 1.
Delta& Delta::composeInPlace(const Delta& other)
{
    const QList<DeltaOp>& changes = other.m_ops;
    qsizetype first = 0;
    int lead = 0;
    if (!changes.isEmpty() && changes.first().isRetain() && changes.first().attributes().isEmpty()) {
        lead = changes.first().length();
        first = 1;
    }
    int consumed = 0;
    for (qsizetype index = first; index < changes.size(); ++index) {
        // Inserts are left out because they cover no position of the old content.
        if (!changes[index].isInsert())
            consumed = addDeltaLengths(consumed, changes[index].length());
    }
    // The operation holding the first changed position, and one more on each side so that merges happen.
    qsizetype index = 0;
    int position = 0;
    // Summed in 64 bits so that the comparison itself cannot overflow an int.
    while (index < m_ops.size() && qint64(position) + m_ops[index].length() <= lead)
        position += m_ops[index++].length();
    const qsizetype from = index > 0 ? index - 1 : 0;
    const int fromPosition = from < index ? position - m_ops[from].length() : position;
    qsizetype to = index;
    for (int end = position; to < m_ops.size() && end < addDeltaLengths(lead, consumed); ++to)
        end = addDeltaLengths(end, m_ops[to].length());
    if (to < m_ops.size())
        ++to;
    Delta window(m_ops.mid(from, to - from));
    Delta windowChange;
    windowChange.retain(lead - fromPosition);
    for (qsizetype change = first; change < changes.size(); ++change)
        windowChange.push(changes[change]);
    const Delta composed = window.compose(windowChange);
    m_ops.remove(from, to - from);
    // Opens the whole gap with placeholders in one shift; the copy below overwrites every one of
    // them.
    m_ops.insert(from, composed.m_ops.size(), DeltaOp::retain(0));
    std::copy(composed.m_ops.cbegin(), composed.m_ops.cend(), m_ops.begin() + from);
    return *this;
}

// On lengths 4 and 5, slice(2, 6) takes the last two positions of the first and the first two of
// the second. An empty or reversed range gives an empty delta.
Delta Delta::slice(int start, int end) const
{
    Delta result;
    int position = 0;
    for (const DeltaOp& op : m_ops) {
        if (position >= end)
            break;
        const int length = op.length();
        const int from = std::max(start - position, 0);
        const int to = std::min(end - position, length);
        if (from < to)
            result.push(from == 0 && to == length ? op : op.part(from, to - from));
        position = addDeltaLengths(position, length);
    }
    return result;
}

} // namespace oravela
