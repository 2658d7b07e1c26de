/*
 * Joins a record model, a filter proxy and a list view whose delegate paints the cards and reports
 * clicks on them. Records enter the model and reach the view through the proxy; clicks and keys
 * come back as an index, which is turned into its JSON record before a signal goes out. Setters
 * that can change a card's height lay the items out again and refit the list if it fits its
 * content, while the other appearance setters only repaint.
 */
#include "core/widgets/data/data_card_list.h"

#include "core/widgets/data/card_list_view.h"
#include "core/widgets/data/current_record_keeper.h"
#include "core/widgets/data/json_record_filter_proxy.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/data/list_content_fit.h"
#include "core/widgets/data/record_actions_menu.h"
#include "core/widgets/data/record_card_delegate.h"

#include <QKeyEvent>
#include <QListView>
#include <QPoint>
#include <QVBoxLayout>

namespace oravela {

namespace {

QJsonObject recordOf(const QModelIndex& index) { return index.data(JsonRecordModel::RecordRole).toJsonObject(); }

// The card's title is the text the list's search looks in when no keys are given.
DataColumn titleColumn(const RecordCardContent& content)
{
    // Without a title the column has neither reader nor key, so its value is an invalid QVariant.
    DataColumn column;
    if (content.title)
        column.reader = [title = content.title](const QJsonObject& record) { return QVariant(title(record)); };
    return column;
}

} // namespace

// Members are initialised in the order the class declares them, so the view must stay declared
// before the delegate and the fit, which take it as an argument.
DataCardList::DataCardList(RecordCardContent content, QWidget* parent)
    : QWidget(parent)
    , m_model(new JsonRecordModel(this))
    , m_proxy(new JsonRecordFilterProxy(this))
    , m_view(new QListView(this))
    , m_delegate(new RecordCardDelegate(content, m_view))
    , m_fit(new ListContentFit(m_view, this))
{
    setObjectName(QStringLiteral("dataCardList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_model->setColumns({ titleColumn(content) });
    m_proxy->setRecordModel(m_model);

    m_view->setObjectName(QStringLiteral("dataCardListView"));
    // The cards draw their own surface: the list itself is only the page behind them.
    setUpCardListView(m_view);
    m_view->setViewMode(QListView::ListMode);
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(m_delegate);
    // The filter sees the view's key presses before the view does, which lets eventFilter() claim
    // Enter and the menu key.
    m_view->installEventFilter(this);
    // Every card is one height with a gap above all but the first: thousands of cards are not measured.
    m_fit->setRowsHeight([delegate = m_delegate](int rows) {
        // The footer setting is read from the delegate at each call, so a later setFooterLine() or
        // setContent() counts at the next fit.
        const int card
            = RecordCardDelegate::cardHeight + (delegate->content().footerLine ? RecordCardDelegate::footerHeight : 0);
        // Three cards give three heights and two gaps. No rows must be caught apart, as the
        // formula would give minus one gap.
        return rows <= 0 ? 0 : rows * card + (rows - 1) * RecordCardDelegate::gap;
    });
    connectDelegate();
}

DataCardList::~DataCardList() = default;

void DataCardList::connectDelegate()
{
    connect(m_delegate, &RecordCardDelegate::cardActivated, this,
        [this](const QModelIndex& index) { Q_EMIT cardActivated(recordOf(index)); });
    connect(m_delegate, &RecordCardDelegate::pillClicked, this,
        [this](const QModelIndex& index) { Q_EMIT pillClicked(recordOf(index)); });
    connect(m_delegate, &RecordCardDelegate::trailingClicked, this,
        [this](const QModelIndex& index, const QRect& field) { Q_EMIT trailingClicked(recordOf(index), field); });
    connect(
        m_delegate, &RecordCardDelegate::actionTriggered, this, [this](const QModelIndex& index, const QString& key) {
            const QJsonObject record = recordOf(index);
            // This key stands for the menu button and not for an action, so it is never emitted:
            // it opens the menu, and the key chosen there is emitted instead. The callback holds
            // its own copy of the record and does not depend on the index staying valid.
            if (key != recordActionsMenuKey) {
                Q_EMIT actionTriggered(record, key);
                return;
            }
            popRecordActionsMenu(this, actionsInsideMenu(m_delegate->content().actions), record,
                [this, record](const QString& chosen) { Q_EMIT actionTriggered(record, chosen); });
        });
}

void DataCardList::setRecords(JsonList records) { m_model->setRecords(std::move(records)); }

void DataCardList::setRecordsKeepingCurrent(JsonList records)
{
    const CurrentRecordKeeper kept(*m_view);
    setRecords(std::move(records));
    kept.restore(*m_view, *m_model, *m_proxy);
}

void DataCardList::setShowPill(bool show)
{
    m_delegate->setShowPill(show);
    // The cards are painted on the viewport, so it is the viewport that must be updated, not the
    // view.
    m_view->viewport()->update();
}

void DataCardList::setPillClickable(bool clickable)
{
    m_delegate->setPillClickable(clickable);
    m_view->viewport()->update();
}

void DataCardList::setContent(RecordCardContent content)
{
    m_delegate->setContent(std::move(content));
    // New content may turn the footer line on or off and so change the card height; a repaint
    // alone would keep the old positions.
    m_view->doItemsLayout();
    m_view->viewport()->update();
    if (m_fit->isEnabled())
        m_fit->refit();
}

void DataCardList::setShowActions(bool show)
{
    m_delegate->setShowActions(show);
    m_view->viewport()->update();
}

void DataCardList::setFooterLine(bool footer)
{
    // An unchanged setting returns here and spares a new layout of the whole list.
    if (m_delegate->content().footerLine == footer)
        return;
    m_delegate->setFooterLine(footer);
    m_view->doItemsLayout();
    m_view->viewport()->update();
    if (m_fit->isEnabled())
        m_fit->refit();
}

void DataCardList::setActivatable(bool activatable)
{
    m_delegate->setActivatable(activatable);
    m_view->viewport()->update();
}

void DataCardList::setFitsContent(bool fits) { m_fit->setEnabled(fits); }

bool DataCardList::fitsContent() const { return m_fit->isEnabled(); }

bool DataCardList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        // When the list is not activatable or has no current card, Enter is left to the view. When
        // it is taken, returning true keeps the view from handling it as well.
        if (m_delegate->isActivatable() && (key == Qt::Key_Return || key == Qt::Key_Enter)
            && m_view->currentIndex().isValid()) {
            Q_EMIT cardActivated(recordOf(m_view->currentIndex()));
            return true;
        }
        // The card's buttons are painted, out of Tab's reach: the menu key (or Shift+F10) offers them.
        const bool menuKey = key == Qt::Key_Menu || (key == Qt::Key_F10 && press->modifiers() == Qt::ShiftModifier);
        // With nothing to offer, popCurrentActions() returns false and the key goes on its usual
        // way.
        if (menuKey && popCurrentActions())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool DataCardList::popCurrentActions()
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid() || !m_delegate->showsActions())
        return false;
    const QJsonObject record = recordOf(current);
    // visualRect() is in viewport coordinates, so the viewport does the mapping; the menu is
    // placed from the centre of the card.
    const QPoint at = m_view->viewport()->mapToGlobal(m_view->visualRect(current).center());
    // The keyboard menu is given all the content's actions, whereas the menu button passes only
    // those picked by actionsInsideMenu().
    return popRecordActionsMenu(
        this, m_delegate->content().actions, record,
        [this, record](const QString& chosen) { Q_EMIT actionTriggered(record, chosen); }, at);
}

} // namespace oravela

#include "moc_data_card_list.cpp"
