/*
 * Shows how many appointments a repetition will create and lists them in a table, turning a click
 * or key press on an enabled action cell into a signal with the row number. showOccurrences hands
 * the data to the model and then resizes the table to its rows. Clicks and keys both end in
 * runCell, which only emits and changes no row itself. The filter on the table's viewport shares
 * one flag with the click handler, so a double click runs a cell once.
 */
#include "features/appointment_form/widgets/recurrence_preview.h"

#include "core/theme/app_colors.h"
#include "core/widgets/data/item_view_keys.h"
#include "features/appointment_form/models/occurrence_rows_model.h"
#include "features/appointment_form/widgets/occurrence_row_delegate.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace oravela {

namespace {

// The status and the two action cells do something when clicked; the others only show.
bool occurrenceCellRuns(const QModelIndex& index)
{
    const int column = index.column();
    // A disabled cell is refused even in an action column, so the model's flags have the last
    // word. The cursor and runCell both use this test, which keeps the hand pointer and the real
    // action in agreement.
    return index.flags().testFlag(Qt::ItemIsEnabled)
        && (column == OccurrenceRowsModel::statusColumn || column == OccurrenceRowsModel::moveColumn
            || column == OccurrenceRowsModel::removeColumn);
}

} // namespace

RecurrencePreview::RecurrencePreview(QWidget* parent)
    : QWidget(parent)
    , m_heading(new QLabel(this))
    , m_rows(new OccurrenceRowsModel(this))
    , m_table(new QTableView(this))
{
    setObjectName(QStringLiteral("recurrencePreview"));
    // A QWidget subclass paints a stylesheet border only with this attribute; the id selector
    // below keeps that border off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#recurrencePreview { border: 1px solid %1; border-radius: 8px; }")
                      .arg(appColors().border.name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    m_heading->setObjectName(QStringLiteral("recurrenceHeading"));
    m_heading->setProperty("textRole", QStringLiteral("title"));
    layout->addWidget(m_heading);
    m_table->setObjectName(QStringLiteral("recurrenceTable"));
    m_table->setModel(m_rows);
    m_table->setItemDelegate(new OccurrenceRowDelegate(m_table));
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, `entered` comes only while a mouse button is held, and the cursor would
    // not follow the pointer.
    m_table->setMouseTracking(true);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The date column takes the width the others leave, so the table fills its line without a
    // horizontal scroll bar.
    header->setSectionResizeMode(OccurrenceRowsModel::dateColumn, QHeaderView::Stretch);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_table);
    // An item view gets its mouse events on the viewport, so a filter on the table itself would
    // not see the presses.
    m_table->viewport()->installEventFilter(this);
    // Reads the flag and clears it in one step. Two quick presses give: press, release, `clicked`
    // runs the cell; then the double click sets the flag, its release reports `clicked` again, and
    // that one is dropped. After a removal this keeps the second press from hitting the row that
    // moved up.
    connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (!std::exchange(m_releaseEndsDoubleClick, false))
            runCell(index);
    });
    connect(m_table, &QAbstractItemView::entered, this, [this](const QModelIndex& index) {
        m_table->viewport()->setCursor(occurrenceCellRuns(index) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    });
    // Enter or Space on the current cell runs it as a click does (Qt's activation would also answer a
    // double click, deleting two rows for one press).
    new ItemViewKeys(
        m_table, [this](const QModelIndex& index) { runCell(index); },
        [this](const QModelIndex& index) { runCell(index); });
}

bool RecurrencePreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->viewport()) {
        // An ordinary press starts afresh. If a double click was released off its cell, no
        // `clicked` came to use up the flag, and the next real click would be lost without this
        // reset.
        if (event->type() == QEvent::MouseButtonPress)
            m_releaseEndsDoubleClick = false;
        else if (event->type() == QEvent::MouseButtonDblClick)
            m_releaseEndsDoubleClick = true;
    }
    // The event is only observed here and goes on to the table as usual.
    return QWidget::eventFilter(watched, event);
}

void RecurrencePreview::showOccurrences(
    const QList<QDateTime>& starts, int durationMinutes, const QMap<int, AvailabilityVerdict>& verdicts)
{
    const qsizetype count = starts.size();
    m_heading->setText(QStringLiteral("%1 %2").arg(count).arg(
        count == 1 ? QStringLiteral("agendamento será criado") : QStringLiteral("agendamentos serão criados")));
    m_rows->setOccurrences(starts, durationMinutes, verdicts);
    // Has to follow the model update, since the height is taken from the rows now in the table.
    fitTable();
}

void RecurrencePreview::runCell(const QModelIndex& index)
{
    // The key handlers pass on whatever cell is current, so the action columns and the enabled
    // flag are checked here and not by the callers.
    if (!occurrenceCellRuns(index))
        return;
    switch (index.column()) {
    case OccurrenceRowsModel::statusColumn:
        emit statusClicked(index.row());
        break;
    case OccurrenceRowsModel::moveColumn:
        emit editClicked(index.row());
        break;
    case OccurrenceRowsModel::removeColumn:
        emit removeClicked(index.row());
        break;
    default:
        break;
    }
}

// Every row shows at once: the form scrolls, the table does not.
void RecurrencePreview::fitTable()
{
    // The row heights must be settled first, because length() is the sum of the current section
    // sizes.
    m_table->resizeRowsToContents();
    const int rows = m_table->verticalHeader()->length();
    // Header, rows and both frame edges: a header of 24 and three rows of 30 give 24 + 90 + 0 =
    // 114, the frame being 0 wide with NoFrame.
    m_table->setFixedHeight(m_table->horizontalHeader()->sizeHint().height() + rows + 2 * m_table->frameWidth());
    updateGeometry();
}

} // namespace oravela

#include "moc_recurrence_preview.cpp"
