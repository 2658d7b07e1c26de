#include "features/agenda/widgets/agenda_toolbar_frame.h"

#include "core/widgets/foundation/window_resize_watcher.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <initializer_list>

namespace oravela {

AgendaToolbarFrame::AgendaToolbarFrame(AgendaToolbarParts parts, QWidget* parent)
    : QFrame(parent)
    , m_parts(parts)
{
    setObjectName(QStringLiteral("agendaToolbar"));
    // Every part is the frame's from the start, also those the current arrangement leaves out.
    for (QWidget* part : { m_parts.views, m_parts.split, m_parts.packages, m_parts.today, m_parts.previous,
             m_parts.dateChip, m_parts.next, m_parts.coverage, m_parts.report })
        part->setParent(this);
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    m_divider = new QFrame(this);
    m_divider->setFrameShape(QFrame::VLine);
    m_divider->setObjectName(QStringLiteral("agendaToolbarDivider"));
    arrangeWide();
    // A window only made shorter resizes nothing here, yet decides the fold.
    new WindowResizeWatcher(this, [this] { arrangeIfNeeded(); });
}

void AgendaToolbarFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    arrangeIfNeeded();
}

void AgendaToolbarFrame::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    arrangeIfNeeded();
}

void AgendaToolbarFrame::arrangeIfNeeded()
{
    const Breakpoint now = AppBreakpoints::breakpoint(this);
    const bool wide = AppBreakpoints::isWide(this);
    const int wideRows = wide && width() > 0 ? wideRowsFor(width()) : 1;
    const bool ownLine = !wide && width() < coverageInRowFrom;
    const QWidget* window = WindowResizeWatcher::decidingWindow(this);
    const bool folded = window && window->height() < foldBelowHeight;
    if (m_arranged && now == m_breakpoint && wide == m_wide && wideRows == m_wideRows && ownLine == m_coverageOwnLine
        && folded == m_folded)
        return;
    m_arranged = true;
    m_breakpoint = now;
    m_wide = wide;
    m_wideRows = wideRows;
    m_coverageOwnLine = ownLine;
    m_folded = folded;
    clearRows();
    if (wide)
        arrangeWide();
    else
        arrangeNarrow();
    emit arranged();
}

void AgendaToolbarFrame::clearRows()
{
    // Deleting a row layout leaves its widgets to this frame, ready to be placed again.
    while (QLayoutItem* item = m_rows->takeAt(0))
        delete item;
    if (m_switchesSlot) {
        for (QWidget* part : { m_parts.split, m_parts.packages })
            m_switchesSlot->layout()->removeWidget(part);
    }
    if (m_search && m_searchRow)
        m_searchRow->layout()->removeWidget(m_search);
}

void AgendaToolbarFrame::setSearch(QWidget* field, QWidget* row)
{
    m_search = field;
    m_searchRow = row;
    if (!m_arranged)
        return;
    m_arranged = false;
    arrangeIfNeeded();
}

void AgendaToolbarFrame::setSearching(bool searching)
{
    if (searching == m_searching)
        return;
    m_searching = searching;
    if (!m_arranged)
        return;
    m_arranged = false;
    arrangeIfNeeded();
}

int AgendaToolbarFrame::wideRowsFor(int width) const
{
    if (!m_search || !m_searchRow || m_searching)
        return width < oneRowWidth() ? 2 : 1;
    const int searchRoom = searchSlotWidth + 12;
    if (width >= searchRoom + oneRowWidth())
        return 1;
    int lead = 0;
    for (const QWidget* part : { m_parts.views, m_parts.split, m_parts.packages })
        lead += part->sizeHint().width() + 8;
    return width >= searchRoom + lead ? 2 : 3;
}

// The field keeps its focus across the move: it is moved as the search it started begins.
void AgendaToolbarFrame::placeSearch(bool inRow)
{
    if (!m_search || !m_searchRow)
        return;
    const bool focused = m_search->hasFocus();
    if (inRow) {
        // The toolbar's rows place it themselves.
        if (m_wideRows < 3)
            m_search->setFixedWidth(searchSlotWidth);
    } else {
        static_cast<QBoxLayout*>(m_searchRow->layout())->insertWidget(0, m_search, 1);
    }
    if (!inRow || m_wideRows == 3) {
        m_search->setMinimumWidth(0);
        m_search->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    m_search->show();
    if (focused)
        m_search->setFocus();
}

void AgendaToolbarFrame::setNarrowSwitchesSlot(QWidget* slot)
{
    m_switchesSlot = slot;
    // Before its first arrangement (on being shown) the frame only notes where the switches go.
    if (!m_arranged)
        return;
    m_arranged = false;
    arrangeIfNeeded();
}

int AgendaToolbarFrame::oneRowWidth() const
{
    // The chip keeps room for the brief day title and the coverage chip for its longest label, so that neither
    // moves the row from one to two lines when its text changes.
    constexpr int dateChipRoom = 240;
    constexpr int coverageRoom = 200;
    int total = dateChipRoom + coverageRoom;
    int parts = 2;
    for (const QWidget* part : std::initializer_list<const QWidget*> { m_parts.views, m_parts.split, m_parts.packages,
             m_parts.today, m_parts.previous, m_parts.next, m_divider }) {
        total += part->sizeHint().width();
        ++parts;
    }
    return total + (parts - 1) * 8;
}

void AgendaToolbarFrame::setNarrowHeights(bool narrow)
{
    // The narrow date row boxes "Hoje" 36 high, as the report chip above it.
    m_parts.today->setMinimumHeight(narrow ? narrowRowHeight : 0);
    m_parts.today->setMaximumHeight(narrow ? narrowRowHeight : QWIDGETSIZE_MAX);
}

void AgendaToolbarFrame::arrangeWide()
{
    setNarrowHeights(false);
    const bool searchHere = holdsSearch();
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    if (searchHere && m_wideRows == 3) {
        // Too narrow for the search beside the view choice: it has the first row to itself.
        auto* searchRow = new QHBoxLayout;
        searchRow->addWidget(m_search, 1);
        m_rows->addLayout(searchRow);
    }
    QList<QWidget*> lead { m_parts.views, m_parts.split, m_parts.packages };
    if (m_wideRows > 1) {
        // The view choice and its switches, then the day's controls on a line of their own.
        auto* first = new QHBoxLayout;
        first->setSpacing(8);
        if (searchHere && m_wideRows == 2) {
            first->addWidget(m_search);
            first->addSpacing(4);
        }
        for (QWidget* part : lead)
            first->addWidget(part);
        first->addStretch(1);
        m_rows->addLayout(first);
        lead.clear();
    } else {
        if (searchHere) {
            row->addWidget(m_search);
            row->addSpacing(4);
        }
        lead.append(m_divider);
    }
    for (QWidget* part : lead)
        row->addWidget(part);
    for (QWidget* part : { m_parts.today, m_parts.previous })
        row->addWidget(part);
    // The chip stands between the title and the next arrow: when it comes, only the title gives it room and
    // the arrows stay under the pointer.
    row->addWidget(m_parts.dateChip, 1);
    row->addWidget(m_parts.coverage);
    row->addWidget(m_parts.next);
    m_rows->addLayout(row);
    m_divider->setVisible(m_wideRows == 1);
    m_parts.report->hide();
    placeSearch(searchHere);
}

void AgendaToolbarFrame::arrangeNarrow()
{
    setNarrowHeights(true);
    // On a phone-wide window the switches have no room beside the view choice.
    const bool switchesBeside = !m_switchesSlot && m_folded && !m_coverageOwnLine;
    auto* first = new QHBoxLayout;
    first->addWidget(m_parts.views, switchesBeside ? 0 : 1);
    if (m_switchesSlot) {
        for (QWidget* part : { m_parts.split, m_parts.packages })
            m_switchesSlot->layout()->addWidget(part);
    } else if (switchesBeside) {
        first->addWidget(m_parts.split);
        first->addWidget(m_parts.packages);
        first->addStretch(1);
    } else {
        auto* extras = new QHBoxLayout;
        extras->addWidget(m_parts.split);
        extras->addWidget(m_parts.packages);
        extras->addStretch(1);
        m_rows->addLayout(extras);
    }
    first->addWidget(m_parts.report);
    auto* second = new QHBoxLayout;
    second->addWidget(m_parts.previous);
    second->addWidget(m_parts.dateChip, 1);
    if (!m_coverageOwnLine)
        second->addWidget(m_parts.coverage);
    second->addWidget(m_parts.next);
    second->addWidget(m_parts.today);
    m_rows->addLayout(first);
    m_rows->addLayout(second);
    if (m_coverageOwnLine)
        m_rows->addWidget(m_parts.coverage, 0, Qt::AlignLeft);
    m_divider->hide();
    m_parts.report->show();
    placeSearch(false);
}

void AgendaToolbarFrame::setReportShown(bool shown)
{
    m_reportShown = shown;
    // Folded away rather than hidden: the rows keep arranging as they do with the chip.
    if (!shown && m_parts.report->maximumWidth() != 0)
        m_reportMinimumWidth = m_parts.report->minimumWidth();
    m_parts.report->setMinimumWidth(shown ? m_reportMinimumWidth : 0);
    m_parts.report->setMaximumWidth(shown ? QWIDGETSIZE_MAX : 0);
    m_parts.report->setFocusPolicy(shown ? Qt::StrongFocus : Qt::NoFocus);
    m_parts.report->setEnabled(shown);
}

} // namespace oravela

#include "moc_agenda_toolbar_frame.cpp"
