#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// A compact CID-10 row: the code in bold in a 52-pixel column, the description wrapped beside it.
class Cid10ResultDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit Cid10ResultDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QRect descriptionRect(const QStyleOptionViewItem& option, const QString& description) const;
};

} // namespace oravela
