/*
 * Lays out five fields owned by the rule form in one row, two rows or a stack, following the
 * widget's width. A resize picks the arrangement, and a change of arrangement rebuilds the layouts
 * around the same field widgets, so their contents survive.
 */
#include "features/reminders/widgets/reminder_rule_basics.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace oravela {

namespace {

// One row uses all three widths. In two rows the unit stretches instead, so its width applies to
// the single row alone.
constexpr int advanceWidth = 140;
constexpr int unitWidth = 164;
constexpr int timeWidth = 150;

QHBoxLayout* fieldRow(QBoxLayout* into)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    into->addLayout(row);
    return row;
}

} // namespace

// The fields are reparented here and must not be null. They stand stacked until the first resize
// event brings a width.
ReminderRuleBasics::ReminderRuleBasics(Fields fields, QWidget* parent)
    : QWidget(parent)
    , m_fields(fields)
{
    setObjectName(QStringLiteral("reminderRuleBasics"));
    for (QWidget* field : { fields.title, fields.advance, fields.unit, fields.time, fields.instance })
        field->setParent(this);
    arrange(Arrangement::stacked);
}

// Lower bounds are inclusive: 900 gives one row, 899 and 520 give two, and 519 is stacked.
ReminderRuleBasics::Arrangement ReminderRuleBasics::arrangementFor(int width)
{
    if (width >= 900)
        return Arrangement::oneRow;
    return width >= 520 ? Arrangement::twoRows : Arrangement::stacked;
}

void ReminderRuleBasics::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const Arrangement wanted = arrangementFor(event->size().width());
    if (wanted != m_arrangement)
        arrange(wanted);
}

// A width of 0 lifts an earlier fixed width, which would otherwise still hold the field after a
// change of arrangement.
void ReminderRuleBasics::fix(QWidget* field, int width) const
{
    if (width > 0) {
        field->setFixedWidth(width);
        return;
    }
    field->setMinimumWidth(0);
    field->setMaximumWidth(QWIDGETSIZE_MAX);
}

void ReminderRuleBasics::arrange(Arrangement arrangement)
{
    // m_arrangement starts as stacked, so without m_arranged the constructor's first call would
    // return before making a layout.
    if (m_arranged && arrangement == m_arrangement)
        return;
    m_arrangement = arrangement;
    m_arranged = true;
    // The fields stay; only the boxes that hold them are made again.
    delete layout();
    // A widget accepts no second layout, so the old one has to be deleted first. Deleting it
    // leaves the field widgets alive.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const bool rows = arrangement != Arrangement::stacked;
    fix(m_fields.advance, rows ? advanceWidth : 0);
    fix(m_fields.unit, arrangement == Arrangement::oneRow ? unitWidth : 0);
    fix(m_fields.time, rows ? timeWidth : 0);
    const Qt::Alignment top = Qt::AlignTop;
    if (arrangement == Arrangement::oneRow) {
        QHBoxLayout* row = fieldRow(column);
        row->addWidget(m_fields.title, 1, top);
        row->addWidget(m_fields.advance, 0, top);
        row->addWidget(m_fields.unit, 0, top);
        row->addWidget(m_fields.time, 0, top);
        row->addWidget(m_fields.instance, 1, top);
        return;
    }
    if (arrangement == Arrangement::twoRows) {
        QHBoxLayout* first = fieldRow(column);
        first->addWidget(m_fields.title, 1, top);
        first->addWidget(m_fields.instance, 1, top);
        QHBoxLayout* second = fieldRow(column);
        second->addWidget(m_fields.advance, 0, top);
        second->addWidget(m_fields.unit, 1, top);
        second->addWidget(m_fields.time, 0, top);
        return;
    }
    // No alignment is given here, so the stacked fields fill the width.
    for (QWidget* field : { m_fields.title, m_fields.advance, m_fields.unit, m_fields.time, m_fields.instance })
        column->addWidget(field);
}

} // namespace oravela

#include "moc_reminder_rule_basics.cpp"
