#pragma once

#include <QStyledItemDelegate>

namespace oravela {

// A row of the medication suggestions: the name, under it the usual dosage and posology, and at the
// right, small, where the suggestion comes from.
class MedicationSuggestionDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int subtitleRole = Qt::UserRole + 1;
    static constexpr int originRole = Qt::UserRole + 2;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace oravela
