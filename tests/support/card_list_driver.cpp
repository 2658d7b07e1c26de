#include "card_list_driver.h"

#include "core/widgets/data/data_card_list.h"

#include <QAbstractItemModel>
#include <QListView>
#include <QTest>

namespace oravela::tests {

std::optional<QPoint> cardPartPoint(
    const QListView& view, const RecordCardDelegate& cards, int row, RecordCardDelegate::Part part, int nth)
{
    const QModelIndex index = view.model()->index(row, 0);
    const QRect item = view.visualRect(index);
    // The middle of the card's head (its whole card, or its part above the links), then the middle of the
    // line under the head of a card that has one.
    const int top = item.top() + (row > 0 && !cards.content().joinedRows ? RecordCardDelegate::gap : 0);
    const int head = top + RecordCardDelegate::cardHeight / 2;
    const int footer = top + RecordCardDelegate::cardHeight - 8 + RecordCardDelegate::footerHeight / 2;
    int found = 0;
    const QList<int> lines = cards.content().footerLine ? QList<int> { head, footer } : QList<int> { head };
    for (const int y : lines) {
        RecordCardDelegate::Part previous = RecordCardDelegate::Part::none;
        for (int x = item.right(); x >= item.left(); --x) {
            const RecordCardDelegate::Part here = cards.partAt(index, QPoint(x, y));
            if (here == part && previous != part && found++ == nth)
                return QPoint(x - 6, y);
            previous = here;
        }
    }
    return std::nullopt;
}

bool clickCardPart(QListView& view, const RecordCardDelegate& cards, int row, RecordCardDelegate::Part part, int nth)
{
    const std::optional<QPoint> point = cardPartPoint(view, cards, row, part, nth);
    if (!point)
        return false;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, *point);
    return true;
}

std::optional<QPoint> cardPartPoint(const DataCardList& list, int row, RecordCardDelegate::Part part, int nth)
{
    return cardPartPoint(*list.view(), *list.delegate(), row, part, nth);
}

bool clickCardPart(DataCardList& list, int row, RecordCardDelegate::Part part, int nth)
{
    return clickCardPart(*list.view(), *list.delegate(), row, part, nth);
}

} // namespace oravela::tests
