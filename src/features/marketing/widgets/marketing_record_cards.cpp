/*
 * Shows a list of JSON records as cards and turns clicks, keys and context menus on them into
 * signals that carry the record itself. The model holds the records, the delegate paints them and
 * reports which part was clicked, and this widget translates its indexes into records. Keys and
 * right clicks bypass the delegate through an event filter, yet end in the same signals. The
 * content functions are shared with the delegate, so a change in what they return needs refresh()
 * to become visible.
 */
#include "features/marketing/widgets/marketing_record_cards.h"

#include "core/widgets/data/card_list_view.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_scaffold.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListView>
#include <QVBoxLayout>

namespace oravela {

namespace {

// An invalid index gives an empty object.
QJsonObject marketingRecordAt(const QModelIndex& index)
{
    return index.data(JsonRecordModel::RecordRole).toJsonObject();
}

} // namespace

// The content is copied into m_content and then moved into the delegate, so m_content has to be
// initialised first. Members are initialised in the order the class declares them, not in the
// order of this list.
MarketingRecordCards::MarketingRecordCards(MarketingCardContent content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_model(new JsonRecordModel(this))
    , m_view(new QListView(this))
    , m_delegate(new MarketingCardDelegate(std::move(content), m_view))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    DataColumn title;
    // Captures its own copy of the title function and yields an empty text when there is none.
    title.reader
        = [read = m_content.title](const QJsonObject& record) { return QVariant(read ? read(record) : QString()); };
    m_model->setColumns({ title });
    m_view->setObjectName(QStringLiteral("marketingCardsView"));
    setUpCardListView(m_view);
    // Comes after setUpCardListView() so that this setting has the last word; the view then asks
    // for each row's size separately.
    m_view->setUniformItemSizes(false);
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    // Key presses arrive at the view and context menu events at its viewport, so both need the
    // filter.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    connect(m_delegate, &MarketingCardDelegate::activated, this,
        [this](const QModelIndex& index) { Q_EMIT activated(marketingRecordAt(index)); });
    connect(m_delegate, &MarketingCardDelegate::toggleClicked, this,
        [this](const QModelIndex& index) { Q_EMIT toggleRequested(marketingRecordAt(index)); });
    connect(m_delegate, &MarketingCardDelegate::openClicked, this,
        [this](const QModelIndex& index) { Q_EMIT openRequested(marketingRecordAt(index)); });
    connect(m_delegate, &MarketingCardDelegate::menuClicked, this, &MarketingRecordCards::requestMenu);
}

MarketingRecordCards::~MarketingRecordCards() = default;

// The model is filled before the layout and the busy check, since both work on the new records. A
// hidden view skips the immediate layout.
void MarketingRecordCards::setRecords(JsonList records)
{
    m_model->setRecords(std::move(records));
    // Laid out now rather than when the next frame paints the view: a layout that brings the scroll bar
    // resizes the viewport in the middle of that paint, and the whole frame is painted again.
    if (m_view->isVisible())
        m_view->doItemsLayout();
    refresh();
}

// Also the call to make when the records stay the same but the state behind the content functions
// changed, for instance when a publish starts or ends.
void MarketingRecordCards::refresh()
{
    m_delegate->setSpinning(anyBusy());
    m_view->viewport()->update();
}

void MarketingRecordCards::setActivatable(bool activatable)
{
    m_delegate->setActivatable(activatable);
    m_view->viewport()->update();
}

// Without a switch function nothing can be busy. When mayBeBusy is missing the records are asked
// one by one, up to the first busy one; when it returns false none of them is asked.
bool MarketingRecordCards::anyBusy() const
{
    if (!m_content.toggle || (m_content.mayBeBusy && !m_content.mayBeBusy()))
        return false;
    for (const QJsonObject& record : m_model->records()) {
        const std::optional<MarketingCardSwitch> toggle = m_content.toggle(record);
        if (toggle && toggle->busy)
            return true;
    }
    return false;
}

// A row outside the model gives an empty rectangle.
QRect MarketingRecordCards::partRect(int row, Part part) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return m_delegate->partRect(m_model->index(row, 0), part);
}

// Shared by the menu button, the right click and the keyboard, so the menu opens at the button in
// all three cases. A card that draws no menu button has no valid rectangle and emits nothing.
void MarketingRecordCards::requestMenu(const QModelIndex& index)
{
    const QRect button = m_delegate->partRect(index, Part::menu);
    if (!button.isValid())
        return;
    // The rectangle is in viewport coordinates, hence the mapping. QRect's bottom is its last row
    // of pixels: a button 32 high starting at 20 gives 51.
    Q_EMIT menuRequested(marketingRecordAt(index), m_view->viewport()->mapToGlobal(button.bottomLeft()));
}

bool MarketingRecordCards::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::ContextMenu) {
        const QModelIndex index = m_view->indexAt(static_cast<QContextMenuEvent*>(event)->pos());
        if (index.isValid())
            requestMenu(index);
        // A right click on a card is consumed even if the card has no menu; one on the empty area
        // goes on to the viewport.
        return index.isValid();
    }
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return QWidget::eventFilter(watched, event);
    const QJsonObject record = marketingRecordAt(current);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // When the cards can't be activated and the link is missing or disabled, Enter is not
        // consumed and stays with the view.
        if (m_delegate->isActivatable()) {
            Q_EMIT activated(record);
            return true;
        }
        // A card that opens nothing else opens its link, the one button a reader has.
        const std::optional<MarketingCardOpen> open = m_content.open ? m_content.open(record) : std::nullopt;
        if (open && open->enabled) {
            Q_EMIT openRequested(record);
            return true;
        }
    }
    // With a switch function set, Space is consumed even for a card without a switch or with a
    // busy one. The busy check prevents a second request while the first is running.
    if (key->key() == Qt::Key_Space && m_content.toggle) {
        const std::optional<MarketingCardSwitch> toggle = m_content.toggle(record);
        if (toggle && !toggle->busy)
            Q_EMIT toggleRequested(record);
        return true;
    }
    // F10 needs Shift as its only modifier; the Menu key works with any.
    if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
        requestMenu(current);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Only stores `load` for refresh and retry; the first load is up to the caller.
void placeMarketingCards(PageScaffold* scaffold, MarketingRecordCards* cards, std::function<void()> load)
{
    scaffold->setContent(cards);
    scaffold->setLoading(LoadingState::list(6));
    // The list view scrolls by itself, so the page around it must not.
    scaffold->setScrollable(false);
    // The task finishes as soon as load() returns and doesn't wait for work that load() may leave
    // running.
    scaffold->setOnRefresh([load]() -> QCoro::Task<> {
        load();
        co_return;
    });
    // With the cards as context object, the connection ends when they are destroyed.
    QObject::connect(scaffold, &PageScaffold::retryRequested, cards, load);
}

} // namespace oravela

#include "moc_marketing_record_cards.cpp"
