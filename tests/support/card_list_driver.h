#pragma once

#include "core/widgets/data/record_card_delegate.h"

#include <QPoint>

class QListView;

#include <optional>

namespace oravela {
class DataCardList;
} // namespace oravela

namespace oravela::tests {

// The first point, from the right, on the middle line of card `row`'s head (as shown), then of its line under the
// head, where a click hits `part`; `nth` counts further matches leftwards (the second button from the right is nth 1).
std::optional<QPoint> cardPartPoint(const DataCardList& list, int row, RecordCardDelegate::Part part, int nth = 0);
// Clicks that point; false when the card has no such part.
bool clickCardPart(DataCardList& list, int row, RecordCardDelegate::Part part, int nth = 0);
// The same for cards a page paints over a model of its own (a table's rows).
std::optional<QPoint> cardPartPoint(
    const QListView& view, const RecordCardDelegate& cards, int row, RecordCardDelegate::Part part, int nth = 0);
bool clickCardPart(
    QListView& view, const RecordCardDelegate& cards, int row, RecordCardDelegate::Part part, int nth = 0);

} // namespace oravela::tests
