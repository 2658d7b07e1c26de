#pragma once

#include <QString>

#include <optional>
#include <utility>

class QListView;

namespace oravela {

class BoardCardDelegate;
class BoardCardModel;

// Measures a column's cards as they come into view (the others stay laid out on a guess) and keeps the card
// the user was looking at where it was while the cards around it change height or are replaced.
class BoardCardMeasure
{
public:
    BoardCardMeasure(QListView& list, const BoardCardModel& model, BoardCardDelegate& delegate);

    // Remembers the card in view of a scrolled column before its cards are replaced.
    void keepPlaceAcrossCards();
    // Puts the remembered card back once the new cards are laid out.
    void restoreKeptPlace();
    void measureCardsInView();
    // Measures the cards that fill a column at its top before it is laid out; answers whether it showed the
    // scroll bar for them (the caller hands the bar back to the layout afterwards).
    bool measureTopCards();
    // Measures a row laid out on a guess; answers whether it turned out another height.
    bool measureGuessed(int row);

private:
    struct Place
    {
        QString cardId;
        int top = 0;
    };
    bool measureChanged(int row);
    bool measureRows(std::pair<int, int> rows);
    // The rows of the cards in view: the first and one past the last.
    std::pair<int, int> cardRowsInView() const;
    std::optional<Place> measuredPlaceIn(std::pair<int, int> rows) const;
    void restorePlace(const Place& place);
    // The list's own layout, not the board's override that measures first.
    void layOut();

    QListView& m_list;
    const BoardCardModel& m_model;
    BoardCardDelegate& m_delegate;
    bool m_measuring = false;
    std::optional<Place> m_placeAcrossCards;
};

} // namespace oravela
