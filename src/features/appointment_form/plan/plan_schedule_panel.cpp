/*
 * Lays out a fixed-width column with a close button and title above a scrolling body, and fills it
 * with one plan's schedule table. The frame and scroller are built once, while each showPlan call
 * swaps in a new table. The close button only emits closeRequested; the panel does not hide
 * itself, so its owner has to act on the signal.
 */
#include "features/appointment_form/plan/plan_schedule_panel.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/elided_label.h"
#include "features/appointment_form/plan/plan_cards.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

PlanSchedulePanel::PlanSchedulePanel(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("planSchedulePanel"));
    setFixedWidth(panelWidth);
    // The selector names this object, so the border does not spread to the other frames inside the
    // panel, such as the scroll area.
    setStyleSheet(QStringLiteral("QFrame#planSchedulePanel { border: none; border-right: 1px solid %1; }")
                      .arg(appColors().border.name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 12, 0);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout;
    layout->addLayout(header);
    auto* close = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Fechar cronograma"), this, 20, 32);
    close->setIconName(QStringLiteral("keyboard_double_arrow_left"));
    connect(close, &AppIconButton::clicked, this, &PlanSchedulePanel::closeRequested);
    header->addWidget(close);
    m_title = new ElidedLabel({}, this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    header->addWidget(m_title, 1);
    m_body = new QScrollArea(this);
    m_body->setObjectName(QStringLiteral("planSchedulePanelBody"));
    // The holder follows the viewport's width, which matters because the horizontal scroll bar is
    // off.
    m_body->setWidgetResizable(true);
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_body, 1);
}

void PlanSchedulePanel::showPlan(const QJsonObject& plan, const ClinicClock& clock)
{
    m_title->setText(readText(plan, u"title", QStringLiteral("Plano")));
    // The old table goes with its holder; the scroller keeps its place.
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildPlanScheduleTable(holder, plan, clock));
    // Takes up the spare height, so a short table stays at the top.
    layout->addStretch(1);
    // The scroll area takes ownership of the holder and deletes the one it held before, so
    // pointers into the old table must not be kept.
    m_body->setWidget(holder);
}

QString PlanSchedulePanel::shownTitle() const { return m_title->text(); }

} // namespace oravela

#include "moc_plan_schedule_panel.cpp"
