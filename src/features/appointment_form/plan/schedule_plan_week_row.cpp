/*
 * Shows one plan week as a row of widgets. The constructor builds the widgets and their
 * connections once, then show() refreshes them from a visit as often as needed. Nothing is written
 * back to the visit here: ticks, date clicks and time edits are passed on through tickChanged,
 * dateRequested and timeEdited.
 */
#include "features/appointment_form/plan/schedule_plan_week_row.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/fields/app_time_field.h"
#include "features/appointment_form/plan/schedule_plan_visit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

SchedulePlanWeekRow::SchedulePlanWeekRow(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("schedulePlanWeekRow"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    layout->addLayout(head);
    m_tick = new QCheckBox(this);
    m_title = new QLabel(this);
    m_title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    head->addWidget(m_tick);
    head->addWidget(m_title);
    // The badges get a layout of their own, so show() can empty it without touching the tick and
    // title.
    m_badges = new QHBoxLayout;
    head->addLayout(m_badges);
    head->addStretch(1);
    m_sessions = new QLabel(this);
    m_sessions->setWordWrap(true);
    layout->addWidget(m_sessions);
    auto* when = new QHBoxLayout;
    layout->addLayout(when);
    m_date = makeOutlinedButton(QString(), this);
    m_time = new AppTimeField(QStringLiteral("Horário"), this);
    m_time->setHint(QStringLiteral("08:00"));
    m_time->setRequired(false);
    m_time->setFixedWidth(120);
    when->addWidget(m_date);
    when->addWidget(m_time);
    when->addStretch(1);
    m_problems = new QLabel(this);
    m_problems->setWordWrap(true);
    layout->addWidget(m_problems);
    connect(m_tick, &QCheckBox::toggled, this, &SchedulePlanWeekRow::tickChanged);
    connect(m_date, &QPushButton::clicked, this, &SchedulePlanWeekRow::dateRequested);
    connect(m_time, &AppTimeField::textEdited, this, &SchedulePlanWeekRow::timeEdited);
}

void SchedulePlanWeekRow::show(const SchedulePlanVisit& visit, bool submitting)
{
    // A created week, or any week during submission, has its tick, date and time locked.
    const bool editable = !visit.created && !submitting;
    {
        // setChecked emits toggled when the state changes. Unblocked, a refresh would be passed on
        // as if the user had ticked the box.
        const QSignalBlocker blocker(m_tick);
        m_tick->setChecked(visit.selected);
    }
    m_tick->setEnabled(editable);
    m_title->setText(
        QStringLiteral("%1º mês · semana %2")
            .arg(visit.visit.value("month").toVariant().toString(), visit.visit.value("week").toVariant().toString()));
    // takeAt hands over the layout item, and deleting that item does not delete its widget, so
    // both are deleted. Otherwise old badges would pile up under the row with every refresh.
    while (QLayoutItem* item = m_badges->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (visit.visit.value("late").toBool() && !visit.created)
        m_badges->addWidget(new AppBadge(QStringLiteral("Atrasado"), BadgeTone::gold, {}, this));
    const SchedulePlanWeekBadge status = schedulePlanWeekBadge(visit.created, visit.check, visit.issues);
    m_statusText = status.label;
    m_badges->addWidget(new AppBadge(status.label, status.tone, {}, this));
    m_sessions->setText(QStringLiteral("%1 · %2 min")
                            .arg(schedulePlanVisitSessions(visit.visit))
                            .arg(schedulePlanVisitMinutes(visit.visit)));
    m_date->setText(schedulePlanDateText(visit.chosenDate));
    m_date->setEnabled(editable);
    // Written only when the text differs, so a refresh that brings back what the user just typed
    // leaves the field alone.
    if (m_time->text() != visit.timeText)
        m_time->setText(visit.timeText);
    m_time->setEnabled(editable);
    // A copy, so adding the failure line leaves the visit's own issues unchanged.
    QStringList problems = visit.issues;
    // A lost answer is no refusal: the week may be booked, so it is said as unknown.
    if (visit.failure)
        problems.append(visit.answerLost ? *visit.failure : QStringLiteral("Não agendou: ") + *visit.failure);
    m_problems->setText(problems.join(u'\n'));
    m_problems->setVisible(!problems.isEmpty());
    // Gold is kept for a lost answer with no slot issues. One issue beside it is enough to turn
    // the whole text to the danger colour.
    const bool onlyUnknown = visit.answerLost && visit.issues.isEmpty();
    m_problems->setStyleSheet(
        QStringLiteral("color: %1;").arg((onlyUnknown ? appColors().gold700 : appColors().danger).name()));
}

// isVisible is also false while the row or a parent is hidden, so the result is then empty even if
// problems are set.
QString SchedulePlanWeekRow::detailText() const { return m_problems->isVisible() ? m_problems->text() : QString(); }

} // namespace oravela

#include "moc_schedule_plan_week_row.cpp"
