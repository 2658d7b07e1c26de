#pragma once

#include "core/json/json_read.h"

#include <QAbstractListModel>

namespace oravela {

class BoardCardPainter;

// The cards one board column shows, in the order shown, followed by one last row that is the column's
// landing strip for dragged cards (the end zone).
class BoardCardModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { cardRole = Qt::UserRole + 1, cardIdRole, endZoneRole };

    explicit BoardCardModel(const BoardCardPainter* painter, QObject* parent = nullptr);

    void setCards(JsonList cards);
    const JsonList& cards() const { return m_cards; }
    // The row of the card with this id; -1 when it is not shown.
    int rowOf(const QString& cardId) const;
    bool isEndZone(const QModelIndex& index) const { return index.isValid() && index.row() == m_cards.size(); }
    // Tells the views that the end zone changes its height.
    void endZoneChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const BoardCardPainter* m_painter;
    JsonList m_cards;
};

} // namespace oravela
