#include "core/widgets/data/card_list_view.h"

#include <QListView>

namespace oravela {

void setUpCardListView(QListView* view)
{
    // A property the application's sheet answers, not a sheet of the view's own: each such sheet makes the
    // style read every rule again for the view and what it holds.
    view->setProperty("cardList", true);
    view->setFrameShape(QFrame::NoFrame);
    view->viewport()->setAutoFillBackground(false);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace oravela
