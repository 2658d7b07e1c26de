#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// A row of a diary list of money: its title and detail lines, then at its end an optional info pill and an
// amount in semi-bold; a thin line under every row but the last.
class DiaryAmountRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    DiaryAmountRowDelegate(int badgeRole, int amountRole, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_badgeRole;
    int m_amountRole;
};

} // namespace oravela
