/*
 * Shows the team's productivity figures as a sortable table, or as a plain list in a compact
 * window. The owner supplies rows, loading flag and failure through setRows(), and a retry goes
 * back to it as a signal, since nothing is fetched here. setRows(), sortBy() and a resize across
 * the compact limit all lead to show(), which picks the one face of m_faces to display and fills
 * it. The sort choice is kept apart from the rows, so it outlasts new data.
 */
#include "features/access/widgets/collaborator_dashboard_tab.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/data/data_column.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "features/access/widgets/collaborator_delegates.h"

#include <QListView>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Ties a table column to its kind. The key names the column in sort requests, and count is the
// JSON field a number is read from, left empty for the columns with a reader of their own.
struct CollaboratorColumnEntry
{
    const char* key;
    const char* title;
    CollaboratorColumn column;
    // A view of a string literal, which lives as long as the program, so the readers may keep it
    // without a copy.
    QStringView count;
};

// The order here is the order in the table. Delegates are installed at int(CollaboratorColumn), so
// an entry's index must equal its enum value: overdueTasks, for one, sits at index 6. Moving an
// entry without the enum would put a delegate on the wrong column.
const CollaboratorColumnEntry collaboratorColumnEntries[] = {
    { "name", "Colaborador", CollaboratorColumn::name, {} },
    { "is_online", "Status", CollaboratorColumn::status, {} },
    { "last_active_at", "Última atividade", CollaboratorColumn::lastActive, {} },
    { "session_count", "Sessões", CollaboratorColumn::sessions, u"session_count" },
    { "audit_count_30d", "Atividades (30d)", CollaboratorColumn::activities, u"audit_count_30d" },
    { "tasks_open", "Tarefas abertas", CollaboratorColumn::openTasks, u"tasks_open" },
    { "tasks_overdue", "Em atraso", CollaboratorColumn::overdueTasks, u"tasks_overdue" },
    { "tasks_done", "Concluídas", CollaboratorColumn::doneTasks, u"tasks_done" },
};

// Room for each count's header in full.
int collaboratorCountWidth(CollaboratorColumn column)
{
    switch (column) {
    case CollaboratorColumn::activities:
    case CollaboratorColumn::openTasks:
        return 170;
    case CollaboratorColumn::doneTasks:
    case CollaboratorColumn::overdueTasks:
        return 130;
    default:
        return 110;
    }
}

// The member column keeps this much beside the fixed ones; below it the table scrolls sideways.
constexpr int collaboratorNameWidth = 220;

QList<DataColumn> collaboratorColumns()
{
    QList<DataColumn> columns;
    for (const CollaboratorColumnEntry& entry : collaboratorColumnEntries) {
        DataColumn column = DataColumn::text(QString::fromUtf8(entry.key), QString::fromUtf8(entry.title));
        const CollaboratorColumn kind = entry.column;
        const QStringView count = entry.count;
        if (kind == CollaboratorColumn::name) {
            column.readBy([](const QJsonObject& row) { return QVariant(readText(row, u"name", QStringLiteral("—"))); });
            // Zero marks the column without a fixed width; it also adds nothing when the
            // constructor sums the widths.
            column.width = 0;
        } else if (kind == CollaboratorColumn::lastActive) {
            column.readBy([](const QJsonObject& row) {
                return QVariant(
                    collaboratorLastActive(row.value(u"last_active_at"), readProvider(clinicClockProvider)));
            });
            column.withWidth(180);
        } else if (kind == CollaboratorColumn::status) {
            column.readBy([](const QJsonObject& row) {
                return QVariant(
                    row.value(u"is_online").toBool() ? QStringLiteral("Online") : QStringLiteral("Offline"));
            });
            column.withWidth(120);
        } else {
            column.readBy([count](const QJsonObject& row) { return QVariant(collaboratorCount(row, count)); });
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
            column.withWidth(collaboratorCountWidth(kind));
        }
        columns.append(column);
    }
    return columns;
}

} // namespace

CollaboratorDashboardTab::CollaboratorDashboardTab(QWidget* parent)
    : QWidget(parent)
    , m_faces(new QStackedWidget(this))
    , m_loadingFace(LoadingState::spinner(m_faces))
    , m_emptyFace(nullptr)
    , m_errorFace(new ErrorState(QString(), m_faces))
    , m_tableScroll(new QScrollArea(m_faces))
    , m_table(new DataTable)
    , m_list(new QListView(m_faces))
    , m_listModel(new JsonRecordModel(this))
{
    setObjectName(QStringLiteral("collaboratorDashboardTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_faces);
    auto* empty = new EmptyState(QStringLiteral("Sem dados de produtividade"),
        QStringLiteral("A atividade da equipe aparecerá aqui conforme o uso."), PageStateIconKind::inbox, m_faces);
    empty->setIconName(QStringLiteral("insights"));
    m_emptyFace = empty;
    m_faces->addWidget(m_loadingFace);
    m_faces->addWidget(m_emptyFace);
    m_errorFace->setObjectName(QStringLiteral("collaboratorError"));
    connect(m_errorFace, &ErrorState::retryRequested, this, &CollaboratorDashboardTab::retryRequested);
    m_faces->addWidget(m_errorFace);
    m_table->setObjectName(QStringLiteral("collaboratorTable"));
    m_table->setColumns(collaboratorColumns());
    // The table leaves the ordering to this class: a header click arrives as sortRequested,
    // sortBy() notes it and show() hands back sorted rows.
    m_table->setServerSort(true);
    for (CollaboratorColumn special :
        { CollaboratorColumn::name, CollaboratorColumn::status, CollaboratorColumn::overdueTasks }) {
        // The view does not take ownership of a column's delegate, so m_table is made its parent
        // and deletes it.
        m_table->view()->setItemDelegateForColumn(int(special), new CollaboratorCellDelegate(special, m_table));
    }
    connect(m_table, &DataTable::sortRequested, this, [this](const QString& key, Qt::SortOrder order) {
        // Turns the key back into its column through the entries that named it; a key found in
        // none of them sorts nothing.
        for (const CollaboratorColumnEntry& entry : collaboratorColumnEntries) {
            if (key == QString::fromUtf8(entry.key))
                sortBy(entry.column, order == Qt::AscendingOrder);
        }
    });
    // Adds the fixed widths to the room for the name: 220 + 120 + 180 + 110 + 170 + 170 + 130 +
    // 130 = 1230. The table grows with a wider window but never shrinks below this sum.
    int tableWidth = collaboratorNameWidth;
    for (const DataColumn& column : collaboratorColumns())
        tableWidth += column.width;
    m_table->setMinimumWidth(tableWidth);
    m_tableScroll->setWidgetResizable(true);
    m_tableScroll->setFrameShape(QFrame::NoFrame);
    m_tableScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableScroll->setWidget(m_table);
    m_faces->addWidget(m_tableScroll);
    m_listModel->setColumns({ DataColumn::text(QStringLiteral("name"), QStringLiteral("Colaborador")) });
    m_list->setObjectName(QStringLiteral("collaboratorList"));
    m_list->setModel(m_listModel);
    m_list->setItemDelegate(new CollaboratorLineDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // The view measures one item and assumes the rest are alike, so the line delegate must give
    // every row the same height.
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    m_faces->addWidget(m_list);
    show();
}

// A call that changes nothing returns early and does not refill the views. m_shown lets the first
// call through even when its values equal the initial ones.
void CollaboratorDashboardTab::setRows(bool loading, const JsonList& rows, const QString& failure)
{
    if (m_shown && loading == m_loading && rows == m_rows && failure == m_failure)
        return;
    m_shown = true;
    m_loading = loading;
    m_rows = rows;
    m_failure = failure;
    show();
}

// Without a chosen column the rows keep the order they came in. Sorting yields a new list and
// leaves m_rows untouched.
JsonList CollaboratorDashboardTab::shownRows() const
{
    if (!m_sortColumn)
        return m_rows;
    return sortedCollaborators(m_rows, *m_sortColumn, m_ascending);
}

void CollaboratorDashboardTab::sortBy(CollaboratorColumn column, bool ascending)
{
    m_sortColumn = column;
    m_ascending = ascending;
    show();
}

// Hides QWidget::show(): called on this class, it chooses a face and does not make the widget
// visible. Loading wins over everything, even rows already held. A failure takes the error face
// only when there are no rows; with rows present they are shown and the failure is not.
void CollaboratorDashboardTab::show()
{
    if (m_loading) {
        m_faces->setCurrentWidget(m_loadingFace);
        return;
    }
    // A failed read is not an empty team.
    if (m_rows.isEmpty() && !m_failure.isEmpty()) {
        m_errorFace->setMessage(QStringLiteral("Erro ao carregar a produtividade: ") + m_failure);
        m_faces->setCurrentWidget(m_errorFace);
        return;
    }
    if (m_rows.isEmpty()) {
        m_faces->setCurrentWidget(m_emptyFace);
        return;
    }
    const JsonList rows = shownRows();
    // Only the view about to appear gets the rows. The other keeps what it last had, so changing
    // the face alone could bring up old data.
    if (AppBreakpoints::isCompact(this)) {
        m_listModel->setRecords(rows);
        m_faces->setCurrentWidget(m_list);
    } else {
        m_table->setRecords(rows);
        m_faces->setCurrentWidget(m_tableScroll);
    }
}

void CollaboratorDashboardTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = AppBreakpoints::isCompact(this);
    // Acts only when the face no longer fits the width: with the table showing and the window now
    // compact, true differs from false and show() moves the rows to the list. While loading or
    // without rows the face does not depend on the width, and the comparison alone would call
    // show() at each compact resize.
    if (compact != (m_faces->currentWidget() == m_list) && !m_loading && !m_rows.isEmpty())
        show();
}

} // namespace oravela

#include "moc_collaborator_dashboard_tab.cpp"
