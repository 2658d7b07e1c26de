/*
 * Shows the history in one QListView whose cards are painted by a delegate and whose records are
 * built row by row on demand. setEntries keeps the entries here and gives the model a function
 * that looks them up by row, so m_entries and the model's rows must change together. Mouse actions
 * arrive as signals of the delegate and are passed on, with menu anchors mapped to global
 * positions, while keys are caught by an event filter on the view. Scrolling to an entry goes from
 * key to row to rectangle and then animates the scroll bar.
 */
#include "features/clinical_history/widgets/history_timeline_list.h"

#include "core/async/release_on_thread.h"
#include "core/widgets/data/card_list_view.h"
#include "core/widgets/navigation/scroll_jump_buttons.h"
#include "features/clinical_history/widgets/history_timeline_delegate.h"
#include "features/clinical_history/widgets/lazy_record_model.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QListView>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oravela {

// The delegate takes m_view as its argument, so the view must stay declared before it in the
// class.
HistoryTimelineList::HistoryTimelineList(const ClinicClock& clock, QWidget* parent)
    : QWidget(parent)
    , m_model(new LazyRecordModel(QStringLiteral("title"), this))
    , m_view(new QListView(this))
    , m_delegate(new HistoryTimelineDelegate(clock, m_view))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setObjectName(QStringLiteral("historyList"));
    setUpCardListView(m_view);
    // The view measures one row and uses that size for all of them, which spares building every
    // record for layout. It also means the cards must share one height.
    m_view->setUniformItemSizes(true);
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->installEventFilter(this);
    m_jumps = new ScrollJumpButtons(
        m_view, QStringLiteral("Ir para o topo da lista"), QStringLiteral("Ir para o fim da lista"));
    m_glide = new QPropertyAnimation(m_view->verticalScrollBar(), "value", this);
    m_glide->setDuration(350);
    m_glide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_delegate, &HistoryTimelineDelegate::openRequested, this, &HistoryTimelineList::openRequested);
    connect(m_delegate, &HistoryTimelineDelegate::versionsRequested, this, &HistoryTimelineList::versionsRequested);
    // The anchor is in viewport coordinates; its bottom left corner, made global, lets a menu open
    // right under the painted button.
    connect(m_delegate, &HistoryTimelineDelegate::originMenuRequested, this,
        [this](const QString& key, const QRect& anchor) {
            Q_EMIT originMenuRequested(key, m_view->viewport()->mapToGlobal(anchor.bottomLeft()));
        });
    connect(m_delegate, &HistoryTimelineDelegate::editRequested, this, &HistoryTimelineList::editRequested);
    connect(m_delegate, &HistoryTimelineDelegate::answersRequested, this, &HistoryTimelineList::answersRequested);
    connect(m_delegate, &HistoryTimelineDelegate::formsTabRequested, this, &HistoryTimelineList::formsTabRequested);
    connect(m_delegate, &HistoryTimelineDelegate::actionsMenuRequested, this,
        [this](const QString& key, const QRect& anchor) {
            Q_EMIT actionsMenuRequested(key, m_view->viewport()->mapToGlobal(anchor.bottomLeft()));
        });
}

// A long history takes the UI thread milliseconds to free as its tab closes.
HistoryTimelineList::~HistoryTimelineList() { releaseOnThread(std::move(m_entries)); }

void HistoryTimelineList::setEntries(
    const QList<HistoryEntry>& entries, const std::function<bool(const HistoryEntry&)>& movable)
{
    // Replaced before setRows, because the function given to the model reads m_entries by row and
    // the row count comes from it.
    m_entries = entries;
    // A redraw of the same list keeps where the user had scrolled to.
    const int scrolled = m_view->verticalScrollBar()->value();
    // An entry is given its key and movability when first drawn: a long history is not copied whole.
    m_model->setRows(int(m_entries.size()), [this, movable](int row) {
        const HistoryEntry& entry = m_entries.at(row);
        QJsonObject record = entry.record;
        record.insert(QStringLiteral("history_key"), entry.key);
        record.insert(QStringLiteral("history_movable"), movable(entry));
        // The edit rule is asked when a row is built, and built rows are kept. Set the rule before
        // calling setEntries, or rows already built go on showing the old answer. Without a rule
        // nothing is editable.
        record.insert(QStringLiteral("history_editable"), m_editable && m_editable(entry));
        return record;
    });
    // A model reset leaves the layout for later. It is forced here so that the scroll bar has its
    // new range before the old position is restored; a shorter list clamps the position to its
    // end.
    m_view->doItemsLayout();
    m_view->verticalScrollBar()->setValue(scrolled);
    m_jumps->setWanted(entries.size() > 4);
}

int HistoryTimelineList::count() const { return m_model->rowCount(); }

// Compares keys in m_entries and so builds no records. The first match wins if a key occurs twice.
std::optional<int> HistoryTimelineList::rowOf(const QString& key) const
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).key == key)
            return row;
    }
    return std::nullopt;
}

QRect HistoryTimelineList::itemRect(const QString& key) const
{
    const auto row = rowOf(key);
    return row ? m_view->visualRect(m_model->index(*row, 0)) : QRect();
}

void HistoryTimelineList::setHighlightedKey(const QString& key) { m_delegate->setHighlightedKey(key); }

void HistoryTimelineList::bringIntoView(const QString& key)
{
    const QRect item = itemRect(key);
    if (!item.isValid())
        return;
    QScrollBar* bar = m_view->verticalScrollBar();
    // The item's top is relative to the viewport, so the current scroll value is added to it. With
    // the bar at 1000, the item at 500 and a viewport 600 high, the target is 1000 + 500 - 120 =
    // 1380, then clamped to the range of the bar. This holds while the bar counts in pixels.
    const int target = std::clamp(
        bar->value() + item.top() - int(m_view->viewport()->height() * 0.2), bar->minimum(), bar->maximum());
    // Stopping first lets a second call take over from wherever an unfinished glide has got to.
    m_glide->stop();
    m_glide->setStartValue(bar->value());
    m_glide->setEndValue(target);
    m_glide->start();
}

bool HistoryTimelineList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = m_view->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
            // Returning true keeps the view from handling the key as well. With no current row the
            // key passes through to the view.
            Q_EMIT openRequested(m_entries.at(current.row()).key);
            return true;
        }
        // The keyboard's way to the painted buttons and links of the card.
        const bool shiftF10
            = key == Qt::Key_F10 && static_cast<QKeyEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier);
        if ((key == Qt::Key_Menu || shiftF10) && current.isValid()) {
            const QRect item = m_view->visualRect(current);
            Q_EMIT keyboardMenuRequested(readText(m_model->record(current.row()), u"history_key"),
                m_view->viewport()->mapToGlobal(item.topRight()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_history_timeline_list.cpp"
