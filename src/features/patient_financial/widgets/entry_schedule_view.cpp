/*
 * Shows the same records in a table or in cards, depending on the widget's width. Both views are
 * always filled and both forward their actions through one signal, so a change of layout needs no
 * new data and the owner need not know which is visible. `resizeEvent` drives the switch through
 * `applyWidth`.
 */
#include "features/patient_financial/widgets/entry_schedule_view.h"

#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_table.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace oravela {

EntryScheduleView::EntryScheduleView(QList<DataColumn> columns, RecordCardContent card, QWidget* parent)
    : QWidget(parent)
    , m_table(new DataTable(this))
    , m_cards(new DataCardList(std::move(card), this))
{
    // The table's columns must not hold the view wide: below its width the view turns to cards.
    setMinimumWidth(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_table, 1);
    column->addWidget(m_cards, 1);
    m_table->setServerSort(true);
    m_table->setColumns(std::move(columns));
    m_cards->setFooterLine(true);
    m_cards->setShowActions(true);
    m_cards->setActivatable(false);
    connect(m_table, &DataTable::actionTriggered, this, &EntryScheduleView::actionTriggered);
    connect(m_cards, &DataCardList::actionTriggered, this, &EntryScheduleView::actionTriggered);
    // Matches the initial `m_compact` of false until the first resize decides.
    m_cards->hide();
}

void EntryScheduleView::setRecords(const JsonList& records)
{
    m_table->setRecords(records);
    m_cards->setRecords(records);
}

// Selection reaches the table only; the cards receive none.
void EntryScheduleView::selectIds(const QStringList& ids) { m_table->selectIds(ids); }

void EntryScheduleView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

// A width of 599 shows the cards and 600 the table. The second half of the test compares the
// table's real hidden state with the wanted one, so the early return is taken only when flag and
// widgets agree.
void EntryScheduleView::applyWidth()
{
    const bool compact = width() < compactBelow;
    if (compact == m_compact && m_table->isHidden() == compact)
        return;
    m_compact = compact;
    m_table->setVisible(!compact);
    m_cards->setVisible(compact);
}

} // namespace oravela

#include "moc_entry_schedule_view.cpp"
