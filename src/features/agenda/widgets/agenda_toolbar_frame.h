#pragma once

#include "core/theme/app_breakpoints.h"

#include <QFrame>
#include <QPointer>

class QVBoxLayout;

namespace oravela {

// The controls the agenda toolbar places; the page owns what they do.
struct AgendaToolbarParts
{
    QWidget* views = nullptr;
    QWidget* split = nullptr;
    QWidget* packages = nullptr;
    QWidget* today = nullptr;
    QWidget* previous = nullptr;
    QWidget* dateChip = nullptr;
    QWidget* next = nullptr;
    QWidget* coverage = nullptr;
    // Shown on narrow windows only, where the header has no room for the report button.
    QWidget* report = nullptr;
};

// The agenda toolbar card: one row on wide windows (the day's controls on a second where one row is short of room);
// on narrower ones the view choice with the report chip, then the date row, with the coverage chip on its own line
// when the row is too short for it. On short windows it folds to two rows (the switches beside the view choice),
// leaving the height to the agenda.
class AgendaToolbarFrame final : public QFrame
{
    Q_OBJECT

public:
    static constexpr int coverageInRowFrom = 640;
    static constexpr int foldBelowHeight = 760;
    // The search field's slot at the start of the wide row.
    static constexpr int searchSlotWidth = 260;
    // The height of the report chip and "Hoje" in the narrow rows.
    static constexpr int narrowRowHeight = 36;

    AgendaToolbarFrame(AgendaToolbarParts parts, QWidget* parent);

    Breakpoint breakpoint() const { return m_breakpoint; }
    // A wide window (AppBreakpoints::isWide) has the controls in one row, wrapped in two where it falls short.
    bool isWide() const { return m_wide; }
    bool isWrapped() const { return m_wideRows > 1; }
    // Whether the search field leads the toolbar's row (wide windows, outside a search).
    bool holdsSearch() const { return m_wide && !m_searching && m_search; }
    bool coverageOnOwnLine() const { return m_coverageOwnLine; }
    bool isFolded() const { return m_folded; }
    // Without a report to open, the narrow report chip stays hidden.
    void setReportShown(bool shown);
    // Where narrower windows put the split and packages switches: the unfolding filter area, under the
    // filters. Without one they stay in the toolbar's rows.
    void setNarrowSwitchesSlot(QWidget* slot);
    // The page's search field, which leads the wide row in a slot of its own width; narrower windows and a
    // search keep it in `row` (a row of the page above the toolbar), first and stretched.
    void setSearch(QWidget* field, QWidget* row);
    void setSearching(bool searching);

Q_SIGNALS:
    // The width class or the fold changed; the page adapts its texts, header and filters to it.
    void arranged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void arrangeIfNeeded();
    void arrangeWide();
    // The width one row of the wide controls takes, the date chip with room for its brief title.
    int oneRowWidth() const;
    // How many rows the wide controls take at this width: 1, 2 with the day's controls on the second, 3 with
    // the search alone on the first.
    int wideRowsFor(int width) const;
    void placeSearch(bool inRow);
    void setNarrowHeights(bool narrow);
    void arrangeNarrow();
    void clearRows();

    AgendaToolbarParts m_parts;
    QVBoxLayout* m_rows = nullptr;
    QFrame* m_divider = nullptr;
    Breakpoint m_breakpoint = Breakpoint::wide;
    bool m_wide = true;
    int m_wideRows = 1;
    bool m_searching = false;
    QPointer<QWidget> m_search;
    QPointer<QWidget> m_searchRow;
    bool m_coverageOwnLine = false;
    bool m_folded = false;
    bool m_reportShown = true;
    int m_reportMinimumWidth = 0;
    bool m_arranged = false;
    QPointer<QWidget> m_switchesSlot;
};

} // namespace oravela
