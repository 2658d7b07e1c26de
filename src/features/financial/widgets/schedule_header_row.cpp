/*
 * Builds the title row of the wide table as cells side by side, one for each column, in the order
 * the filter row also follows. Sortable titles are stored in m_titles under their sort key, where
 * the setters find them again. A click on a title or on the box only sends a signal: the row shows
 * a new order or tick once its holder calls setSort() or setSelection().
 */
#include "features/financial/widgets/schedule_header_row.h"

#include "core/widgets/data/sortable_header_label.h"
#include "features/financial/widgets/schedule_check_box.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

ScheduleHeaderRow::ScheduleHeaderRow(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_checkCell(new QWidget(this))
    , m_check(new ScheduleCheckBox(QStringLiteral("Marcar todas em aberto"), m_checkCell))
{
    setObjectName(QStringLiteral("scheduleHeader"));
    setFixedHeight(44);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    auto* checkLayout = new QHBoxLayout(m_checkCell);
    checkLayout->setContentsMargins(0, 0, 0, 0);
    checkLayout->addWidget(m_check, 0, Qt::AlignCenter);
    m_check->setObjectName(QStringLiteral("scheduleSelectAll"));
    m_layout->addWidget(m_checkCell);
    connect(m_check, &ScheduleCheckBox::clicked, this, &ScheduleHeaderRow::toggleAllClicked);
    // The order of these calls is the order of the columns, since each one adds its cell at the
    // end of the layout.
    addSortable(ScheduleSortKey::dueDate, QStringLiteral("Vencimento"));
    // Starts with the wording for expenses; setIncome() swaps it.
    addSortable(ScheduleSortKey::people, QStringLiteral("Credor"));
    addSortable(ScheduleSortKey::category, QStringLiteral("Categoria"));
    addSortable(ScheduleSortKey::description, QStringLiteral("Descrição"));
    m_method = addPlain(QStringLiteral("Forma"));
    addSortable(ScheduleSortKey::amount, QStringLiteral("Valor"));
    addSortable(ScheduleSortKey::status, QStringLiteral("Status"));
    m_actions = addPlain(QStringLiteral("Ações"));
    m_layout->addStretch(1);
}

void ScheduleHeaderRow::addSortable(ScheduleSortKey key, const QString& label)
{
    // Each title sits centred in a cell as wide as its column.
    auto* cell = new QWidget(this);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new SortableHeaderLabel(label, cell);
    title->setObjectName(QStringLiteral("scheduleSortTitle"));
    // A narrow column elides its title rather than growing past its width.
    title->setMinimumWidth(1);
    // The key is captured by value, because the parameter no longer exists when a click arrives.
    connect(title, &SortableHeaderLabel::clicked, this, [this, key] { Q_EMIT sortClicked(key); });
    layout->addWidget(title, 0, Qt::AlignCenter);
    m_layout->addWidget(cell);
    // The setters use the titles they look up without a test, and a missing key would give them a
    // null pointer. A sort key they name must therefore be added in the constructor.
    m_titles.insert(key, title);
}

QLabel* ScheduleHeaderRow::addPlain(const QString& label)
{
    auto* title = new QLabel(label, this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    m_layout->addWidget(title);
    return title;
}

void ScheduleHeaderRow::setIncome(bool isIncome)
{
    m_titles.value(ScheduleSortKey::people)->setText(isIncome ? QStringLiteral("Paciente") : QStringLiteral("Credor"));
}

void ScheduleHeaderRow::setWidths(const ScheduleColumnWidths& widths)
{
    m_checkCell->setFixedWidth(widths.select);
    m_checkCell->setVisible(widths.select > 0);
    // The width goes to the cell made by addSortable(), not to the title, which stays centred
    // inside it.
    m_titles.value(ScheduleSortKey::dueDate)->parentWidget()->setFixedWidth(widths.due);
    m_titles.value(ScheduleSortKey::people)->parentWidget()->setFixedWidth(widths.person);
    m_titles.value(ScheduleSortKey::category)->parentWidget()->setFixedWidth(widths.category);
    m_titles.value(ScheduleSortKey::description)->parentWidget()->setFixedWidth(widths.description);
    // A plain title has no cell around it, so it takes the column's width itself.
    m_method->setFixedWidth(widths.method);
    m_titles.value(ScheduleSortKey::amount)->parentWidget()->setFixedWidth(widths.amount);
    m_titles.value(ScheduleSortKey::status)->parentWidget()->setFixedWidth(widths.status);
    m_actions->setFixedWidth(widths.actions);
}

void ScheduleHeaderRow::setSort(const ScheduleSort& sort)
{
    // Every title is told, not just the chosen one, so the title sorted before loses its mark.
    for (auto it = m_titles.cbegin(); it != m_titles.cend(); ++it)
        it.value()->setSort(it.key() == sort.key, sort.ascending);
}

void ScheduleHeaderRow::setSelection(bool shown, Qt::CheckState state, bool enabled)
{
    // setWidths() sets the visibility of this cell as well, so the later of the two calls decides
    // whether the box is seen.
    m_checkCell->setVisible(shown);
    m_check->setState(state);
    m_check->setEnabled(enabled);
}

} // namespace oravela

#include "moc_schedule_header_row.cpp"
