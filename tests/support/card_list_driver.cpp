#include "card_list_driver.h"

#include "core/widgets/data/data_card_list.h"

#include <QAbstractItemModel>
#include <QListView>
#include <QTest>

namespace oravela::tests {

std::optional<QPoint> cardPartPoint(const DataCardList& list, int row, RecordCardDelegate::Part part, int nth)
{
    const QModelIndex index = list.view()->model()->index(row, 0);
    const QRect item = list.view()->visualRect(index);
    const int y = item.bottom() - RecordCardDelegate::cardHeight / 2;
    int found = 0;
    RecordCardDelegate::Part previous = RecordCardDelegate::Part::none;
    for (int x = item.right(); x >= item.left(); --x) {
        const RecordCardDelegate::Part here = list.delegate()->partAt(index, QPoint(x, y));
        if (here == part && previous != part && found++ == nth)
            return QPoint(x - 6, y);
        previous = here;
    }
    return std::nullopt;
}

bool clickCardPart(DataCardList& list, int row, RecordCardDelegate::Part part, int nth)
{
    const std::optional<QPoint> point = cardPartPoint(list, row, part, nth);
    if (!point)
        return false;
    QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, *point);
    return true;
}

} // namespace oravela::tests
