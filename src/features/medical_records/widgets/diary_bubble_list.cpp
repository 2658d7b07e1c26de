/*
 * Shows diary entries as a column of bubbles inside a scroll area and passes their clicks on. Each
 * new set of entries replaces the bubbles entirely, then the height is fitted again. That fit also
 * runs when the cap or the width changes, since wrapped text changes height with width.
 */
#include "features/medical_records/widgets/diary_bubble_list.h"

#include "features/medical_records/widgets/diary_bubble.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oravela {

// The layout is built on m_column, so m_column must stay declared before m_layout.
DiaryBubbleList::DiaryBubbleList(bool canWrite, QWidget* parent)
    : QScrollArea(parent)
    , m_canWrite(canWrite)
    , m_column(new QWidget(this))
    , m_layout(new QVBoxLayout(m_column))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_layout->setContentsMargins(0, 0, 4, 0);
    m_layout->setSpacing(6);
    // The stretch takes the spare height and keeps a short list at the top.
    m_layout->addStretch();
    setWidget(m_column);
    // QScrollArea::setWidget turns this fill on, so it has to be turned off after that call.
    m_column->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void DiaryBubbleList::setEntries(const JsonList& entries)
{
    for (DiaryBubble* old : std::as_const(m_bubbles)) {
        // Later: the star or pencil that asked for this redraw is still inside its click.
        m_layout->removeWidget(old);
        // Deletion waits for the event loop; until then an old bubble would still be seen among
        // the new ones.
        old->hide();
        old->deleteLater();
    }
    m_bubbles.clear();
    for (const QJsonObject& entry : entries) {
        auto* bubble = new DiaryBubble(entry, m_canWrite, m_column);
        connect(bubble, &DiaryBubble::pinClicked, this, &DiaryBubbleList::pinClicked);
        connect(bubble, &DiaryBubble::editClicked, this, &DiaryBubbleList::editClicked);
        // Inserts before the closing stretch: the first bubble goes to index 0 with a count of 1,
        // the second to index 1 with a count of 2, which keeps the given order.
        m_layout->insertWidget(m_layout->count() - 1, bubble);
        // At once rather than on the layout's next pass, so a click right after a search finds it.
        bubble->show();
        m_bubbles.append(bubble);
    }
    fitHeight();
}

DiaryBubble* DiaryBubbleList::bubbleWith(const QString& text) const
{
    for (DiaryBubble* bubble : m_bubbles) {
        if (bubble->bodyText().contains(text))
            return bubble;
    }
    return nullptr;
}

void DiaryBubbleList::setHeightCap(int cap)
{
    m_heightCap = cap;
    fitHeight();
}

void DiaryBubbleList::scrollToEnd()
{
    // Runs pending layout work before the bar's maximum is read.
    m_layout->activate();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void DiaryBubbleList::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // fitHeight changes the height and so causes another resize; reacting to width alone stops
    // that from looping.
    if (event->size().width() != event->oldSize().width())
        fitHeight();
}

void DiaryBubbleList::fitHeight()
{
    // Without a positive cap the height is left as it is.
    if (m_heightCap <= 0)
        return;
    // The bubbles wrap, so their height follows the width they are given.
    const int width = std::max(1, viewport()->width());
    const int content
        = m_layout->hasHeightForWidth() ? m_layout->totalHeightForWidth(width) : m_layout->sizeHint().height();
    // With a cap of 300 and no frame, content of 180 gives a height of 180 and content of 420
    // gives 300, with the rest scrolled.
    setFixedHeight(std::min(m_heightCap, std::max(0, content) + 2 * frameWidth()));
}

} // namespace oravela

#include "moc_diary_bubble_list.cpp"
