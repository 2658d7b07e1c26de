/*
 * Shows the plan's steps as a row of numbered buttons and reports a click through a signal,
 * without moving the highlight itself. The owner answers with setCurrent, which stores the step
 * and repaints the row, so a request it turns down leaves the highlight where it was. Locking
 * changes only whether the buttons are enabled, not their colours.
 */
#include "features/treatment_plans/widgets/plan_steps_header.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"
#include "features/treatment_plans/models/plan_step_validation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace oravela {

PlanStepsHeader::PlanStepsHeader(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("planStepsHeader"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new HorizontalDragScrollView(this);
    auto* row = new QWidget;
    auto* pills = new QHBoxLayout(row);
    pills->setContentsMargins(0, 4, 0, 4);
    pills->setSpacing(6);
    // Pills are appended in step order, so the index in m_pills is the step number; pill() and
    // paintPills() depend on it.
    for (int step = 0; step < planStepCount; ++step) {
        if (step > 0) {
            auto* chevron = new QLabel(row);
            chevron->setPixmap(themedIcon(u"chevron_right", appColors().inkMuted).pixmap(16, 16));
            pills->addWidget(chevron);
        }
        // Steps count from 0 in code and from 1 on screen: step 0 reads "1." and its label.
        auto* pill = new QPushButton(QStringLiteral("%1. %2").arg(step + 1).arg(planStepLabel(step)), row);
        pill->setObjectName(QStringLiteral("planStepPill"));
        pill->setCursor(Qt::PointingHandCursor);
        pill->setProperty("step", step);
        connect(pill, &QPushButton::clicked, this, [this, step] { Q_EMIT stepRequested(step); });
        m_pills.append(pill);
        pills->addWidget(pill);
    }
    // Takes up the spare width, so the pills stay together at the start of a wide row.
    pills->addStretch(1);
    scroller->setContent(row);
    layout->addWidget(scroller);
    // Has to follow the loop, since it paints the pills already in the list; m_current is 0, so
    // the first starts highlighted.
    paintPills();
}

void PlanStepsHeader::setCurrent(int step)
{
    // The value is not limited to the existing steps: one past the last tints every pill as done,
    // a negative one leaves them all plain.
    m_current = step;
    paintPills();
}

void PlanStepsHeader::setLocked(bool locked)
{
    for (QPushButton* pill : std::as_const(m_pills))
        pill->setEnabled(!locked);
}

void PlanStepsHeader::paintPills()
{
    const AppColorsExt& colors = appColors();
    // With m_current at 2, steps 0 and 1 are tinted, 2 is filled and the later ones are plain.
    for (int step = 0; step < m_pills.size(); ++step) {
        QColor fill = colors.surface;
        QColor text = colors.inkSoft;
        QColor border = colors.border;
        if (step == m_current) {
            fill = colors.sage700;
            text = colors.surface;
            border = colors.sage700;
        } else if (step < m_current) {
            fill = colors.sage50;
            text = colors.sage800;
            border = colors.sage100;
        }
        m_pills.at(step)->setStyleSheet(
            QStringLiteral("QPushButton#planStepPill { background: %1; color: %2; border: 1px solid %3; "
                           "border-radius: 16px; padding: 6px 14px; font-weight: 600; min-height: 20px; }")
                .arg(fill.name(), text.name(), border.name()));
        m_pills.at(step)->setProperty("current", step == m_current);
    }
}

} // namespace oravela

#include "moc_plan_steps_header.cpp"
