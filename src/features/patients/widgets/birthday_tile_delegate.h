#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// Draws one patient of the birthdays list from a model of patient maps: the round picture, the name
// (marked when the birthday is today, the tile tinted), the contact lines, and the day over the month's
// mark.
class BirthdayTileDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Room between two tiles.
    static constexpr int gap = 8;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The month whose mark the tiles show.
    void setMonth(int month) { m_month = month; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_month = 1;
};

} // namespace oravela
