#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace oravela {

// How the grid makes a card and tells the layout about the user's moves.
struct DashboardGridHooks
{
    // The card of an id (fillHeight asks it to fill its row); nullptr when there is none.
    std::function<QWidget*(const QString& id, bool fillHeight, QWidget* parent)> makeCard {};
    std::function<void(const QString& id)> hide {};
    std::function<void(int oldIndex, int newIndex, const QList<QStringList>& blocks)> reorder {};
    // A block is about to move by keys: the card that leads it.
    std::function<void(const QString& id)> movedByKeys {};
    // Today's list is empty: the top row stays stacked.
    bool noAppointmentsToday = false;
};

// What the page's first frame shows of the grid: its width, and its height from the grid's top (negative: all of it).
struct DashboardGridView
{
    int width = 0;
    int height = -1;
};

// The visible cards as blocks, top to bottom: runs of key figures in a grid (or a sideways strip when
// narrow, which outside edit mode runs to the page's edges), chart pairs and today's appointments beside the alerts
// when wide enough, the rest alone. In edit mode each block shows a frame with its drag handle and each card its hide
// button; a block dropped elsewhere, or moved by its handle's arrow keys, stores the new order. Given what the first
// frame shows of it, the grid makes the blocks that start in that view at once and the ones below it after that frame.
class DashboardCardGrid final : public QWidget
{
    Q_OBJECT

public:
    DashboardCardGrid(const QStringList& visible, bool editMode, DashboardGridHooks hooks, QWidget* parent,
        DashboardGridView firstView = {});

    const QList<QStringList>& blocks() const { return m_blocks; }
    // Where a block dropped at `y` (grid coordinates) lands, counted without the dragged block.
    int dropTarget(int draggedIndex, int y) const;
    // Moves a block as a drop does.
    void dropBlock(int draggedIndex, int target);
    // In edit mode, the handle of the block holding the card `id`.
    QWidget* handleOf(const QString& id) const;
    // Up (-1) or down (1) one place, asked from the block's handle.
    void moveByKeys(const QString& id, int step);

    static inline const QString mimeType = QStringLiteral("application/x-oravela-dashboard-block");

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void moveBlockBy(const QString& id, int step);
    // Outside edit mode the grid spans the page's gutters (the page holds it in a PageHorizontalBleed) and keeps
    // its blocks within them.
    void keepWithinGutters();
    // Makes the block and puts it under the others; answers nullptr when its one card has nothing to show.
    QWidget* addBlock(int index);
    // The height of a block just made at `width`, its cards made for that width first.
    static int heightAt(QWidget* block, int width);
    // The block's key figures, pair or card; nullptr when its one card has nothing to show.
    QWidget* buildContent(int index, QWidget* parent);
    // The block in its edit-mode frame.
    QWidget* buildBlock(int index, QWidget* parent);

    QList<QStringList> m_blocks;
    bool m_editMode = false;
    DashboardGridHooks m_hooks;
    // The edit-mode frames, one a block.
    QList<QWidget*> m_frames;
};

} // namespace oravela
