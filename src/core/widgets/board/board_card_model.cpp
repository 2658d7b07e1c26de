/*
 * Serves one column's cards to the list view straight from a JSON list, with one extra row after
 * them as the end zone. Replacing the cards resets the whole model, so indexes held from before no
 * longer apply. Titles come from the painter, while ids are read from each card's JSON.
 */
#include "core/widgets/board/board_card_model.h"

#include "core/widgets/board/board_card_painter.h"

namespace oravela {

BoardCardModel::BoardCardModel(const BoardCardPainter* painter, QObject* parent)
    : QAbstractListModel(parent)
    , m_painter(painter)
{
}

void BoardCardModel::setCards(JsonList cards)
{
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
}

int BoardCardModel::rowOf(const QString& cardId) const
{
    // A card without a readable id yields no value and so matches nothing, not even an empty
    // `cardId`. With duplicate ids the first row wins.
    for (int row = 0; row < m_cards.size(); ++row) {
        if (jsonIdAsString(m_cards.at(row).value(u"id")) == cardId)
            return row;
    }
    return -1;
}

void BoardCardModel::endZoneChanged()
{
    // With three cards this is row 3, one past the last card.
    const QModelIndex end = index(int(m_cards.size()));
    // A changed size hint is only read again after a layout change.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
    emit layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
    emit dataChanged(end, end);
}

int BoardCardModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_cards.size()) + 1; }

QVariant BoardCardModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() > m_cards.size())
        return {};
    if (role == endZoneRole)
        return isEndZone(index);
    // Past this check the row is a real card, so the lookup below stays in range: with three
    // cards, rows 0 to 2 go on.
    if (isEndZone(index))
        return {};
    const QJsonObject& card = m_cards.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return m_painter->cardTitle(card);
    case cardRole:
        return card;
    case cardIdRole:
        return jsonIdAsString(card.value(u"id")).value_or(QString());
    default:
        return {};
    }
}

Qt::ItemFlags BoardCardModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || isEndZone(index))
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

} // namespace oravela

#include "moc_board_card_model.cpp"
