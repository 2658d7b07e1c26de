#pragma once

#include "core/widgets/data/kit_cell_delegate.h"

#include <QFont>

namespace oravela {

// An amount in a medium weight. Money columns are right-aligned, so the digits of a column line up (the
// kit's fonts draw digits at one width).
class MoneyCellDelegate : public KitCellDelegate
{
    Q_OBJECT

public:
    using KitCellDelegate::KitCellDelegate;

    // A heavier weight for an amount that stands out among the others (the net of gross, fee and net).
    void setWeight(QFont::Weight weight) { m_weight = weight; }

protected:
    QFont textFont(const QStyleOptionViewItem& option) const override;
    // Cut on the left: the last digits of an amount tell more than its first.
    Qt::TextElideMode elideMode() const override { return Qt::ElideLeft; }

private:
    QFont::Weight m_weight = QFont::Medium;
};

} // namespace oravela
