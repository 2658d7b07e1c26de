/*
 * Holds one document with its selection and tells listeners about changes. Edits go through
 * compose, which replaceText also uses after its range check and hook; compose applies the change,
 * restores the document's shape, refreshes the cached length and only then emits signals. After
 * dispose, edits and selection changes are ignored.
 */
#include "core/rich_text/rich_text_controller.h"

#include <algorithm>

namespace oravela {

namespace {

// A document always ends with a line break; a change that removed it gets it back.
Delta withFinalLineBreak(Delta document)
{
    const QList<DeltaOp>& ops = document.ops();
    // An empty document and one ending in an embed need the break as much as text without one.
    if (ops.isEmpty() || !ops.last().isTextInsert() || !ops.last().text().endsWith(u'\n'))
        document.insert(QStringLiteral("\n"));
    return document;
}

// Inserts only, ending with a line break: nothing to repair (checked without copying).
bool isDocumentShaped(const Delta& delta)
{
    const QList<DeltaOp>& ops = delta.ops();
    if (ops.isEmpty() || !ops.last().isTextInsert() || !ops.last().text().endsWith(u'\n'))
        return false;
    return std::all_of(ops.cbegin(), ops.cend(), [](const DeltaOp& op) { return op.isInsert(); });
}

// Only the inserts of a document count; stray retains or deletes describe no content.
Delta insertsOnly(const Delta& delta)
{
    Delta document;
    for (const DeltaOp& op : delta.ops()) {
        if (op.isInsert())
            document.push(op);
    }
    return document;
}

} // namespace

// The length is read from the repaired document; this relies on m_document being declared before
// m_length.
RichTextController::RichTextController(const Delta& document, QObject* parent)
    : QObject(parent)
    , m_document(withFinalLineBreak(insertsOnly(document)))
    , m_length(m_document.length())
{
}

RichTextController::~RichTextController() = default;

void RichTextController::setSelection(TextSelection selection)
{
    if (m_disposed)
        return;
    const TextSelection next = clamped(selection);
    // An unchanged selection emits nothing, so a view that sends back the selection it was just
    // told about does not start a loop.
    if (next == m_selection)
        return;
    m_selection = next;
    emit selectionChanged();
}

void RichTextController::compose(const Delta& change, TextSelection selection)
{
    if (m_disposed)
        return;
    m_document.composeInPlace(change);
    if (!isDocumentShaped(m_document))
        m_document = withFinalLineBreak(insertsOnly(m_document));
    // The length must be refreshed before clamping, which measures against it, and all state is
    // set before the first signal, so listeners read the new document. The read-only flag is not
    // consulted here.
    m_length = m_document.length();
    m_selection = clamped(selection);
    emit changeComposed(change);
    emit documentChanged();
    emit selectionChanged();
}

bool RichTextController::replaceText(
    int index, int length, const QJsonValue& data, std::optional<TextSelection> selection)
{
    if (m_disposed || index < 0 || length < 0 || index + length > m_length)
        return false;
    // The hook runs after the range check and so receives only ranges inside the document. Its
    // refusal leaves the document untouched by this call.
    if (m_replaceTextHook && !m_replaceTextHook(index, length, data))
        return false;
    // The range may include the final line break, which compose puts back: replacing all 3
    // positions of "Hi" and its break by null leaves one empty line.
    Delta change;
    change.retain(index).remove(length);
    if (data.isString())
        change.insert(data.toString());
    else if (data.isObject())
        change.insertEmbed(data.toObject());
    // Without a given selection the cursor lands after the new content: "abc" at index 2 puts it
    // at 5. An embed counts as one.
    const int inserted = data.isString() ? int(data.toString().size()) : (data.isObject() ? 1 : 0);
    compose(change, selection.value_or(TextSelection::collapsed(index + inserted)));
    return true;
}

void RichTextController::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    if (!m_disposed)
        emit readOnlyChanged();
}

void RichTextController::dispose()
{
    m_disposed = true;
    // Drops every connection made to this object's signals, destroyed() included.
    disconnect(this, nullptr, nullptr, nullptr);
}

TextSelection RichTextController::clamped(TextSelection selection) const
{
    if (!selection.isValid())
        return selection;
    // The last cursor position is before the final line break: 2 for "Hi" with its break, whose
    // length is 3. Both ends are clamped separately, so a backward selection keeps its direction.
    const int last = std::max(m_length - 1, 0);
    return { std::clamp(selection.base, 0, last), std::clamp(selection.extent, 0, last) };
}

} // namespace oravela

#include "moc_rich_text_controller.cpp"
