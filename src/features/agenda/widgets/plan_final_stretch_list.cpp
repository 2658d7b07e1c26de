/*
 * Stacks one line per record in a column and passes a tapped line's record to the handler; without
 * a handler the lines are built as not tappable.
 */
#include "features/agenda/widgets/plan_final_stretch_list.h"

#include "features/agenda/widgets/plan_final_stretch_line.h"

#include <QVBoxLayout>

namespace oravela {

PlanFinalStretchList::PlanFinalStretchList(
    const JsonList& rows, bool showPatient, std::function<void(const QJsonObject&)> onTap, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("planFinalStretchList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (const QJsonObject& row : rows) {
        auto* line = new PlanFinalStretchLine(row, showPatient, bool(onTap), this);
        // The handler and the row are captured as copies, since both belong to the caller and the
        // click comes after this constructor has returned.
        if (onTap)
            connect(line, &PlanFinalStretchLine::tapped, this, [onTap, row] { onTap(row); });
        column->addWidget(line);
    }
    column->addStretch();
}

} // namespace oravela

#include "moc_plan_final_stretch_list.cpp"
