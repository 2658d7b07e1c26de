#include "core/widgets/board/board_card_measure.h"

#include "core/widgets/board/board_card_delegate.h"
#include "core/widgets/board/board_card_model.h"

#include <QListView>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace oravela {

BoardCardMeasure::BoardCardMeasure(QListView& list, const BoardCardModel& model, BoardCardDelegate& delegate)
    : m_list(list)
    , m_model(model)
    , m_delegate(delegate)
{
}

void BoardCardMeasure::layOut() { m_list.QListView::doItemsLayout(); }

// Only a scrolled column has a place to keep: a reload leaves the card at the top where it was.
void BoardCardMeasure::keepPlaceAcrossCards()
{
    if (m_list.verticalScrollBar()->value() > 0 && !m_placeAcrossCards)
        m_placeAcrossCards = measuredPlaceIn(cardRowsInView());
}

void BoardCardMeasure::restoreKeptPlace()
{
    if (m_placeAcrossCards && m_list.isVisible() && !m_measuring)
        restorePlace(*std::exchange(m_placeAcrossCards, std::nullopt));
}

// Measures what came into view until nothing in view is a guess any more, keeping a card the user already
// saw where it was.
void BoardCardMeasure::measureCardsInView()
{
    if (m_measuring || !m_list.isVisible())
        return;
    const QScopedValueRollback measuring(m_measuring, true);
    // Each turn measures at least one card, so a column is done in as many turns as it shows cards at most.
    QScrollBar* bar = m_list.verticalScrollBar();
    for (int turn = 0; turn <= m_model.rowCount(); ++turn) {
        // A column scrolled to its end stays there.
        const bool atEnd = bar->value() > 0 && bar->value() == bar->maximum();
        // Found once for both: finding them asks the view for the rectangles of every row in view.
        const std::pair<int, int> rows = cardRowsInView();
        const std::optional<Place> place = atEnd ? std::nullopt : measuredPlaceIn(rows);
        if (!measureRows(rows))
            return;
        layOut();
        if (atEnd)
            bar->setValue(bar->maximum());
        else if (place)
            restorePlace(*place);
    }
}

// A column at its top shows the cards that fill it from there: measured before the layout, they are laid out
// at their own heights at once, instead of on the guess and again once measured. When they already overflow
// a column without its scroll bar, the bar the layout would bring is shown first and they are measured at the
// narrower width: the column is laid out once, at the width its cards keep.
bool BoardCardMeasure::measureTopCards()
{
    if (!m_list.isVisible() || m_list.verticalScrollBar()->value() > 0)
        return false;
    const auto measureFilling = [this] {
        const int room = m_list.viewport()->height();
        const int cards = int(m_model.cards().size());
        int filled = 0;
        for (int row = 0; row < cards && filled < room; ++row)
            filled += m_delegate.measure(row);
        // The end zone follows the cards: filling the room leaves more to scroll to.
        return room > 0 && filled >= room;
    };
    if (!measureFilling() || m_list.verticalScrollBar()->isVisible()
        || m_list.verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded)
        return false;
    m_list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    measureFilling();
    return true;
}

bool BoardCardMeasure::measureGuessed(int row) { return !m_delegate.isMeasured(row) && measureChanged(row); }

// Read before measuring: a row's rectangle takes the height the delegate answers now, not the laid out one.
bool BoardCardMeasure::measureChanged(int row)
{
    const int laidOut = m_list.visualRect(m_model.index(row)).height();
    return m_delegate.measure(row) != laidOut;
}

std::pair<int, int> BoardCardMeasure::cardRowsInView() const
{
    const QModelIndex first = m_list.indexAt(QPoint(m_list.viewport()->width() / 2, 0));
    const int begin = first.isValid() ? first.row() : 0;
    int end = begin;
    while (end < m_model.cards().size() && m_list.visualRect(m_model.index(end)).top() < m_list.viewport()->height())
        ++end;
    return { begin, end };
}

bool BoardCardMeasure::measureRows(std::pair<int, int> rows)
{
    const auto [begin, end] = rows;
    bool changed = false;
    for (int row = begin; row < end; ++row) {
        if (!m_delegate.isMeasured(row))
            changed = measureChanged(row) || changed;
    }
    return changed;
}

std::optional<BoardCardMeasure::Place> BoardCardMeasure::measuredPlaceIn(std::pair<int, int> rows) const
{
    const auto [begin, end] = rows;
    for (int row = begin; row < end; ++row) {
        if (m_delegate.isMeasured(row)) {
            const QModelIndex index = m_model.index(row);
            return Place { index.data(BoardCardModel::cardIdRole).toString(), m_list.visualRect(index).top() };
        }
    }
    return std::nullopt;
}

void BoardCardMeasure::restorePlace(const Place& place)
{
    const int row = m_model.rowOf(place.cardId);
    if (row < 0)
        return;
    if (measureGuessed(row))
        layOut();
    QScrollBar* bar = m_list.verticalScrollBar();
    bar->setValue(bar->value() + m_list.visualRect(m_model.index(row)).top() - place.top);
}

} // namespace oravela
