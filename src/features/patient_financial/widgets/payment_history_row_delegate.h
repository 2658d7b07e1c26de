#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// A row of the payment history: a green check, the payment's name over its date and method in small muted
// type, and the amount paid in semi-bold green at its end; a thin line under every row but the last.
class PaymentHistoryRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int detailRole = Qt::UserRole + 1;
    static constexpr int amountRole = Qt::UserRole + 2;

    explicit PaymentHistoryRowDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace oravela
