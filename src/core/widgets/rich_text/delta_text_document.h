#pragma once

#include "core/rich_text/delta.h"
#include "core/widgets/foundation/outside_text_document.h"
#include "core/widgets/rich_text/delta_text_formats.h"

class QTextBlock;
class QTextCursor;

namespace oravela {

// A QTextDocument that holds a rich-text delta one position for one position: each line is a block, its
// line break the block's end, each embed one object character. Changes in delta form apply to it as one
// undo step, and any range reads back as delta operations, so an editor can mirror a controller cheaply.
class DeltaTextDocument : public OutsideTextDocument
{
    Q_OBJECT

public:
    explicit DeltaTextDocument(QObject* parent = nullptr);

    // Replaces the content; the undo history starts again.
    void setDelta(const Delta& document);
    Delta toDelta() const { return deltaOfRange(0, characterCount()); }
    // The operations of positions [from, to).
    Delta deltaOfRange(int from, int to) const;
    // Applies a change (retains, inserts, deletes) as one undo step.
    void applyChange(const Delta& change);
    const DeltaTextFormats& formats() const { return m_formats; }

private:
    void insertOp(QTextCursor& cursor, const DeltaOp& op, bool closesDocument);
    void formatRange(int position, int length, const QJsonObject& attributes);
    void removeRange(QTextCursor& cursor, int position, int length);
    // Gives the block the look of its line attributes; `restyleText` also redraws its text (a heading
    // may have come or gone).
    void refreshLine(const QTextBlock& block, bool restyleText = false);

    DeltaTextFormats m_formats;
};

} // namespace oravela
