/*
 * Moves one existing widget between two box layouts: the old layout lets go of it first, then its
 * width limits are set for the new place.
 */
#include "features/execution/widgets/lot_placement.h"

#include <QBoxLayout>
#include <QWidget>

namespace oravela {

void placeLotField(QWidget* lot, bool beside, QBoxLayout* texts, QBoxLayout* line, QWidget* before)
{
    if (beside) {
        texts->removeWidget(lot);
        lot->setFixedWidth(340);
        line->insertWidget(line->indexOf(before), lot, 0, Qt::AlignTop);
    } else {
        line->removeWidget(lot);
        lot->setMinimumWidth(0);
        lot->setMaximumWidth(QWIDGETSIZE_MAX);
        texts->addWidget(lot);
    }
}

} // namespace oravela
