/*
 * Shows conversations as delegate-painted rows and keeps the reader's place when the list is
 * replaced. setConversations notes the top row and its pixel offset, hands the records to the
 * model, then scrolls until that row sits where it was. Layout changes and scrolling both end in
 * followMoreRow, which moves the spinner over the model's last row and emits endReached.
 * m_endSignalled then holds further requests back until the model resets or inserts rows.
 */
#include "core/widgets/conversation/conversation_list_view.h"

#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/conversation/conversation_list_model.h"
#include "core/widgets/conversation/conversation_tile_delegate.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/network_image_cache.h"

#include <QScrollBar>

namespace oravela {

ConversationListView::ConversationListView(ConversationListAdapter adapter, ConversationListLook look, QWidget* parent)
    : QListView(parent)
    , m_model(new ConversationListModel(std::move(adapter), this))
    , m_delegate(new ConversationTileDelegate(*m_model, look, this))
    , m_moreSpinner(new BusySpinner(22, look.accent, viewport()))
{
    setObjectName(QStringLiteral("conversationList"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("QListView#conversationList { border: none; border-radius: 0; background: %1; }")
                      .arg(appColors().surface.name()));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setUniformItemSizes(false);
    // With per-pixel scrolling a step is in pixels: three steps of 24 pass one plain row of 72.
    verticalScrollBar()->setSingleStep(24);
    m_moreSpinner->hide();
    connect(this, &QListView::clicked, this, &ConversationListView::choose);
    connect(this, &QListView::activated, this, &ConversationListView::choose);
    // Rows are painted, not widgets, so a picture that arrives late shows once the viewport is
    // repainted. There may be no image cache, hence the test.
    if (NetworkImageCache* images = currentImageCache())
        connect(images, &NetworkImageCache::imageReady, viewport(), qOverload<>(&QWidget::update));
    // New rows move the end of the list, so reaching it may be signalled again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_endSignalled = false; });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { m_endSignalled = false; });
}

ConversationListView::~ConversationListView() = default;

void ConversationListView::setConversations(
    const JsonList& conversations, bool hasMore, std::optional<std::vector<char>> chips)
{
    // The anchor has to be read before the model changes, while the old top row still has its
    // place on screen.
    const std::optional<Anchor> anchor = topAnchor();
    if (!m_model->setConversations(conversations, hasMore, std::move(chips)))
        return;
    restore(anchor);
}

void ConversationListView::setSelectedId(const std::optional<QString>& id) { m_model->setSelectedId(id); }

std::optional<ConversationListView::Anchor> ConversationListView::topAnchor() const
{
    // At the very top no anchor is taken, so conversations added there come into view instead of
    // being scrolled past.
    if (verticalScrollBar()->value() == 0)
        return std::nullopt;
    const QModelIndex top = indexAt(QPoint(1, 1));
    if (!top.isValid() || m_model->isMoreRow(top.row()))
        return std::nullopt;
    return Anchor { m_model->data(top, ConversationListModel::IdRole).toString(), visualRect(top).top() };
}

void ConversationListView::restore(const std::optional<Anchor>& anchor)
{
    if (!anchor)
        return;
    const std::optional<int> row = m_model->rowOfId(anchor->id);
    if (!row)
        return;
    // Lays out at once, because the rectangle read next must belong to the new rows. With an
    // offset of -10, a scroll value of 200 and the row now at 62, the value becomes 200 + 62 + 10
    // = 272.
    doItemsLayout();
    const QRect now = visualRect(m_model->index(*row));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + now.top() - anchor->offset);
}

bool ConversationListView::showsMoreRow() const
{
    if (!m_model->hasMore())
        return false;
    const QRect row = visualRect(m_model->index(m_model->rowCount() - 1));
    return row.isValid() && row.intersects(viewport()->rect());
}

void ConversationListView::followMoreRow()
{
    const bool shown = showsMoreRow();
    if (shown) {
        const QRect row = visualRect(m_model->index(m_model->rowCount() - 1));
        m_moreSpinner->move(row.center() - QPoint(m_moreSpinner->width() / 2, m_moreSpinner->height() / 2));
    }
    m_moreSpinner->setVisible(shown);
    if (!shown || m_endSignalled)
        return;
    // Set before the signal is due, so scrolling within the same frame doesn't queue a second one.
    m_endSignalled = true;
    // Asked once the row is on screen, not while the frame that shows it is being built.
    afterNextFrame(this, [this] { Q_EMIT endReached(); });
}

void ConversationListView::updateGeometries()
{
    QListView::updateGeometries();
    followMoreRow();
}

void ConversationListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    followMoreRow();
}

void ConversationListView::choose(const QModelIndex& index)
{
    if (!index.isValid() || m_model->isMoreRow(index.row()))
        return;
    Q_EMIT conversationChosen(m_model->conversationAt(index.row()));
}

} // namespace oravela

#include "moc_conversation_list_view.cpp"
