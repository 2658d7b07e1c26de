#include "core/widgets/navigation/batched_tab_bar.h"

namespace oravela {

BatchedTabBar::BatchedTabBar(QWidget* parent)
    : QTabBar(parent)
{
}

void BatchedTabBar::beginBatch() { m_batch = true; }

void BatchedTabBar::endBatch()
{
    m_batch = false;
    // The one public call that only marks the layout stale (with a repaint and a new size hint): the rects laid
    // out on empty sizes are laid out again at the next ask.
    setIconSize(iconSize());
}

QSize BatchedTabBar::tabSizeHint(int index) const { return m_batch ? QSize() : QTabBar::tabSizeHint(index); }

QSize BatchedTabBar::minimumTabSizeHint(int index) const
{
    return m_batch ? QSize() : QTabBar::minimumTabSizeHint(index);
}

} // namespace oravela

#include "moc_batched_tab_bar.cpp"
