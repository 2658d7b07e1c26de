#include "features/dashboard/widgets/dashboard_card_grid.h"

#include "core/theme/app_colors.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/reorder_handle.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"
#include "core/widgets/page/page_gutter_scope.h"
#include "core/widgets/page/page_horizontal_bleed.h"
#include "features/dashboard/models/dashboard_card_id.h"
#include "features/dashboard/models/dashboard_layout.h"

#include <QBoxLayout>
#include <QDrag>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

constexpr int dashboardGridGap = 16;

// A block builds its cards in its first resize, as it is being shown: they are shown right after it, each laying
// itself out at the size it has then. Placed by the block's layout first, they are laid out at their own width
// rather than at a new widget's 100 px and then again.
void placeCardsBeforeShown(QWidget* block)
{
    if (!block->isVisible())
        block->layout()->activate();
}

// The page's side gutter over `widget` (0 outside a page).
int dashboardGutter(const QWidget* widget) { return std::max(0, PageGutterScope::maybeOf(widget).value_or(0)); }

// The drag handle of a block's frame: a press and a move start the drag of the block; its keys move it one place.
class DashboardDragHandle final : public ReorderHandle
{
public:
    DashboardDragHandle(int blockIndex, const QString& label, QWidget* parent)
        : ReorderHandle(label, 20, parent)
        , m_blockIndex(blockIndex)
    {
        setObjectName(QStringLiteral("dashboardDragHandle"));
        setToolTip(QStringLiteral("Arrastar"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { m_pressedAt = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if ((event->position().toPoint() - m_pressedAt).manhattanLength() < 4)
            return;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setData(DashboardCardGrid::mimeType, QByteArray::number(m_blockIndex));
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
    }

private:
    int m_blockIndex;
    QPoint m_pressedAt;
};

// A block's frame: plain outside edit mode; a sage border with the handle (and the hide button of a
// single card) in edit mode.
class DashboardCardShell final : public QWidget
{
public:
    DashboardCardShell(bool editMode, QWidget* parent)
        : QWidget(parent)
        , m_editMode(editMode)
    {
        setObjectName(QStringLiteral("dashboardBlock"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_editMode)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x7E, 0x9A, 0x8A), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -dashboardGridGap - 1), 10, 10);
    }

private:
    bool m_editMode;
};

// The small raised white bar of the edit controls: a handle, a hide button. `inset` keeps it that far from the top
// and right edges of what it sits over.
class DashboardRaisedBar final : public QWidget
{
public:
    explicit DashboardRaisedBar(QWidget* parent, int inset = 0)
        : QWidget(parent)
        , m_inset(inset)
    {
        setObjectName(QStringLiteral("dashboardRaisedBar"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(2, 2 + inset, 2 + inset, 2);
        row->setSpacing(0);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void add(QWidget* control) { static_cast<QHBoxLayout*>(layout())->addWidget(control); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppColorsExt& colors = appColors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bar = QRectF(rect()).adjusted(0.5, m_inset + 0.5, -m_inset - 0.5, -1.5);
        QColor shadow = colors.ink;
        shadow.setAlpha(28);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawRoundedRect(bar.translated(0, 1), 6, 6);
        painter.setPen(QPen(colors.borderSoft, 1));
        painter.setBrush(colors.surface);
        painter.drawRoundedRect(bar, 6, 6);
    }

private:
    int m_inset;
};

AppIconButton* dashboardHideButton(const QString& id, const std::function<void(const QString&)>& hide, QWidget* parent)
{
    auto* button = new AppIconButton(AppIconKind::close, QStringLiteral("Ocultar"), parent, 18, 28);
    button->setIconName(QStringLiteral("visibility_off"));
    button->setObjectName(QStringLiteral("dashboardHide_") + id);
    QObject::connect(button, &QAbstractButton::clicked, parent, [hide, id] { hide(id); });
    return button;
}

// A card with its hide button over its top right corner in edit mode.
QWidget* dashboardWithHide(
    QWidget* card, const QString& id, bool editMode, const std::function<void(const QString&)>& hide, QWidget* parent)
{
    if (!editMode)
        return card;
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    card->setParent(box);
    grid->addWidget(card, 0, 0);
    auto* bar = new DashboardRaisedBar(box, 8);
    bar->add(dashboardHideButton(id, hide, bar));
    grid->addWidget(bar, 0, 0, Qt::AlignTop | Qt::AlignRight);
    bar->raise();
    return box;
}

// A block that makes its cards for the width it is given: in its resizes, or ahead of its first one when the grid
// measures how far down the page it reaches.
class DashboardWidthBlock : public QWidget
{
public:
    using QWidget::QWidget;
    virtual void buildFor(int width) = 0;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        buildFor(width());
    }
};

// Key figures: a grid from 700 px (up to 4 columns, 8 from 1352 px, rows evened out), else a sideways strip.
// Outside edit mode the block spans the page's gutters: the grid keeps within them, the strip runs to the page's
// edges, its cards resting in line with the page.
class DashboardKpiBlock final : public DashboardWidthBlock
{
public:
    DashboardKpiBlock(QStringList ids, bool editMode, DashboardGridHooks hooks, QWidget* parent)
        : DashboardWidthBlock(parent)
        , m_ids(std::move(ids))
        , m_editMode(editMode)
        , m_hooks(std::move(hooks))
    {
        setObjectName(QStringLiteral("dashboardKpiBlock"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    // Spans the gutters (held in a PageHorizontalBleed).
    bool bleeds() const { return !m_editMode; }

    static int columnsFor(int count, int width)
    {
        if (count <= 4)
            return 4;
        const int c = width >= 1352 ? 8 : 4;
        const int rows = (count + c - 1) / c;
        return (count + rows - 1) / rows;
    }

    void buildFor(int width) override
    {
        const int gutter = bleeds() ? dashboardGutter(this) : 0;
        const int inner = std::max(0, width - 2 * gutter);
        const bool wide = inner >= 700;
        const int columns = wide ? columnsFor(int(m_ids.size()), inner) : 0;
        layout()->setContentsMargins(wide ? gutter : 0, 0, wide ? gutter : 0, 0);
        if (m_built && wide == m_builtWide && columns == m_builtColumns)
            return;
        m_built = true;
        m_builtWide = wide;
        m_builtColumns = columns;
        rebuild(inner, columns);
    }

protected:
    bool event(QEvent* event) override
    {
        const bool handled = DashboardWidthBlock::event(event);
        if (event->type() == PageGutterScope::changedEventType() && m_built)
            buildFor(width());
        return handled;
    }

private:
    void rebuild(int width, int columns)
    {
        const bool wide = columns > 0;
        auto* outer = static_cast<QBoxLayout*>(layout());
        while (QLayoutItem* item = outer->takeAt(0)) {
            if (QLayout* grid = item->layout()) {
                while (QLayoutItem* cell = grid->takeAt(0)) {
                    delete cell->widget();
                    delete cell;
                }
            }
            delete item->widget();
            delete item;
        }
        if (wide) {
            // A grid of the block's own layout rather than of a widget holding it: one widget fewer to style,
            // show and lay out.
            auto* grid = new QGridLayout;
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setSpacing(dashboardGridGap);
            int at = 0;
            for (const QString& id : m_ids) {
                QWidget* card = m_hooks.makeCard(id, false, this);
                if (!card)
                    continue;
                if (auto* kpi = qobject_cast<KpiCard*>(card))
                    kpi->setCardWidth(-1);
                grid->addWidget(
                    dashboardWithHide(card, id, m_editMode, m_hooks.hide, this), at / columns, at % columns);
                ++at;
            }
            for (int c = 0; c < columns; ++c)
                grid->setColumnStretch(c, 1);
            outer->addLayout(grid);
            placeCardsBeforeShown(this);
            return;
        }
        auto* scroll = new HorizontalDragScrollView(this);
        scroll->setObjectName(QStringLiteral("dashboardKpiStrip"));
        scroll->setBleed(bleeds());
        auto* holder = new QWidget(scroll->contentParent());
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        const int cardWidth = std::clamp(int((width - 12) / 2.4), 120, 160);
        for (const QString& id : m_ids) {
            QWidget* card = m_hooks.makeCard(id, false, holder);
            if (!card)
                continue;
            if (auto* kpi = qobject_cast<KpiCard*>(card)) {
                kpi->setCompact(true);
                kpi->setCardWidth(cardWidth);
            }
            row->addWidget(dashboardWithHide(card, id, m_editMode, m_hooks.hide, holder));
        }
        row->addStretch(1);
        scroll->setContent(holder);
        outer->addWidget(scroll);
        placeCardsBeforeShown(this);
    }

    QStringList m_ids;
    bool m_editMode;
    DashboardGridHooks m_hooks;
    bool m_built = false;
    bool m_builtWide = false;
    int m_builtColumns = 0;
};

// The height a card needs to show its whole list without scrolling inside it.
int dashboardNaturalHeight(QWidget* card)
{
    int height = card->sizeHint().height();
    if (auto* scroll = card->findChild<QScrollArea*>(); scroll && scroll->widget())
        height += scroll->widget()->sizeHint().height() - scroll->sizeHint().height();
    return height;
}

// Two cards side by side from the breakpoint, else stacked; the top row's cards then share one height.
class DashboardPairBlock final : public DashboardWidthBlock
{
public:
    DashboardPairBlock(QStringList ids, bool editMode, DashboardGridHooks hooks, QWidget* parent)
        : DashboardWidthBlock(parent)
        , m_ids(std::move(ids))
        , m_editMode(editMode)
        , m_hooks(std::move(hooks))
        , m_topRow(DashboardCardId::isTopRow(m_ids.first()))
    {
        setObjectName(QStringLiteral("dashboardPairBlock"));
        auto* layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(dashboardGridGap);
    }

    bool sideBySide() const { return m_sideBySide; }

    void buildFor(int width) override
    {
        const int breakpoint = m_topRow ? 960 : 700;
        const bool side = width >= breakpoint
            && !(m_topRow && m_ids.contains(QStringLiteral("appointments_today")) && m_hooks.noAppointmentsToday);
        if (m_built && side == m_sideBySide)
            return;
        m_built = true;
        m_sideBySide = side;
        rebuild();
    }

private:
    void rebuild()
    {
        auto* box = static_cast<QBoxLayout*>(layout());
        while (QLayoutItem* item = box->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        box->setDirection(m_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        const bool fill = m_sideBySide && m_topRow;
        int tallest = 0;
        QList<QWidget*> made;
        for (const QString& id : m_ids) {
            QWidget* card = m_hooks.makeCard(id, fill, this);
            if (!card)
                continue;
            QWidget* wrapped = dashboardWithHide(card, id, m_editMode, m_hooks.hide, this);
            // Measured only for a row whose cards share one height: asking every card lays each out once more.
            if (fill)
                tallest = std::max(tallest, dashboardNaturalHeight(wrapped));
            box->addWidget(wrapped, 1, m_sideBySide ? Qt::AlignTop : Qt::Alignment());
            made << wrapped;
        }
        if (fill) {
            for (QWidget* card : made)
                card->setFixedHeight(std::min(tallest, 560));
        }
        placeCardsBeforeShown(this);
    }

    QStringList m_ids;
    bool m_editMode;
    DashboardGridHooks m_hooks;
    bool m_topRow;
    bool m_built = false;
    bool m_sideBySide = false;
};

} // namespace

DashboardCardGrid::DashboardCardGrid(
    const QStringList& visible, bool editMode, DashboardGridHooks hooks, QWidget* parent, DashboardGridView firstView)
    : QWidget(parent)
    , m_blocks(DashboardLayout::collapseToBlocks(visible))
    , m_editMode(editMode)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("dashboardCardGrid"));
    setAcceptDrops(editMode);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    keepWithinGutters();
    const bool inViewFirst = firstView.height >= 0 && !m_editMode;
    int top = 0;
    int next = 0;
    for (; next < m_blocks.size() && !(inViewFirst && top >= firstView.height); ++next) {
        QWidget* block = addBlock(next);
        if (inViewFirst && block)
            top += heightAt(block, firstView.width) + dashboardGridGap;
    }
    if (next < m_blocks.size()) {
        afterNextFrame(this, [this, next] {
            for (int i = next; i < m_blocks.size(); ++i)
                addBlock(i);
        });
    }
}

QWidget* DashboardCardGrid::addBlock(int index)
{
    auto* box = static_cast<QVBoxLayout*>(layout());
    if (m_editMode) {
        QWidget* block = buildBlock(index, this);
        m_frames << block;
        box->addWidget(block);
        return block;
    }
    // Outside edit mode a block needs no frame: it sits in the grid with the gap below it, one widget fewer to
    // style and show per block.
    QWidget* block = buildContent(index, this);
    if (block) {
        // A strip of key figures runs into the gutters the other blocks keep clear of.
        const bool strip = dynamic_cast<DashboardKpiBlock*>(block) != nullptr;
        box->addWidget(strip ? new PageHorizontalBleed(block, this) : block);
        box->addSpacing(dashboardGridGap);
    }
    return block;
}

void DashboardCardGrid::keepWithinGutters()
{
    const int gutter = m_editMode ? 0 : dashboardGutter(this);
    layout()->setContentsMargins(gutter, 0, gutter, 0);
}

bool DashboardCardGrid::event(QEvent* event)
{
    if (event->type() == PageGutterScope::changedEventType() || event->type() == QEvent::ParentChange)
        keepWithinGutters();
    return QWidget::event(event);
}

int DashboardCardGrid::heightAt(QWidget* block, int width)
{
    if (auto* built = dynamic_cast<DashboardWidthBlock*>(block))
        built->buildFor(width);
    return block->hasHeightForWidth() ? block->heightForWidth(width) : block->sizeHint().height();
}

QWidget* DashboardCardGrid::buildContent(int index, QWidget* parent)
{
    const QStringList& block = m_blocks[index];
    if (DashboardCardId::isKpi(block.first()))
        return new DashboardKpiBlock(block, m_editMode, m_hooks, parent);
    if (block.size() == 2)
        return new DashboardPairBlock(block, m_editMode, m_hooks, parent);
    return m_hooks.makeCard(block.first(), false, parent);
}

QWidget* DashboardCardGrid::buildBlock(int index, QWidget* parent)
{
    const QStringList& block = m_blocks[index];
    auto* shell = new DashboardCardShell(m_editMode, parent);
    shell->setProperty("blockKey", DashboardLayout::blockKey(block));
    auto* layout = new QVBoxLayout(shell);
    layout->setContentsMargins(12, 8, 12, dashboardGridGap + 12);
    layout->setSpacing(8);
    const bool single = block.size() == 1 && !DashboardCardId::isKpi(block.first());
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    auto* bar = new DashboardRaisedBar(shell);
    auto* handle = new DashboardDragHandle(index, DashboardCardId::labelFor(block.first()), bar);
    connect(handle, &ReorderHandle::stepAsked, this, [this, id = block.first()](int step) { moveByKeys(id, step); });
    bar->add(handle);
    if (single)
        bar->add(dashboardHideButton(block.first(), m_hooks.hide, bar));
    top->addWidget(bar);
    layout->addLayout(top);
    QWidget* content = buildContent(index, shell);
    if (!content) {
        shell->hide();
        return shell;
    }
    layout->addWidget(content);
    return shell;
}

int DashboardCardGrid::dropTarget(int draggedIndex, int y) const
{
    int target = 0;
    for (int i = 0; i < m_frames.size(); ++i) {
        if (i == draggedIndex)
            continue;
        const QRect frame = m_frames[i]->geometry();
        if (y > frame.center().y())
            ++target;
    }
    return target;
}

void DashboardCardGrid::dropBlock(int draggedIndex, int target)
{
    if (draggedIndex < 0 || draggedIndex >= m_blocks.size() || !m_hooks.reorder)
        return;
    const int newIndex = target >= draggedIndex ? target + 1 : target;
    if (newIndex == draggedIndex || newIndex == draggedIndex + 1)
        return;
    m_hooks.reorder(draggedIndex, newIndex, m_blocks);
}

QWidget* DashboardCardGrid::handleOf(const QString& id) const
{
    for (int i = 0; i < m_frames.size() && i < m_blocks.size(); ++i) {
        if (m_blocks[i].contains(id))
            return m_frames[i]->findChild<QWidget*>(QStringLiteral("dashboardDragHandle"));
    }
    return nullptr;
}

void DashboardCardGrid::moveByKeys(const QString& id, int step)
{
    if (m_hooks.movedByKeys)
        m_hooks.movedByKeys(id);
    // Left first, as a drop is: the grid is rebuilt by the layout's change.
    QMetaObject::invokeMethod(
        this, [this, id, step] { moveBlockBy(id, step); }, Qt::QueuedConnection);
}

void DashboardCardGrid::moveBlockBy(const QString& id, int step)
{
    const auto found = std::find_if(
        m_blocks.cbegin(), m_blocks.cend(), [&id](const QStringList& block) { return block.contains(id); });
    const int index = int(found - m_blocks.cbegin());
    const int target = index + step;
    if (found == m_blocks.cend() || target < 0 || target >= m_blocks.size() || !m_hooks.reorder)
        return;
    // The grid's order follows at once, so a press that comes before the grid is built again moves on from here.
    const QList<QStringList> before = m_blocks;
    m_blocks.move(index, target);
    m_hooks.reorder(index, target > index ? target + 1 : target, before);
}

void DashboardCardGrid::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(mimeType))
        event->acceptProposedAction();
}

void DashboardCardGrid::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(mimeType))
        event->acceptProposedAction();
}

void DashboardCardGrid::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(mimeType))
        return;
    const int dragged = event->mimeData()->data(mimeType).toInt();
    event->acceptProposedAction();
    const int target = dropTarget(dragged, int(event->position().y()));
    // The grid is rebuilt by the layout's change; leave the drop first.
    QMetaObject::invokeMethod(
        this, [this, dragged, target] { dropBlock(dragged, target); }, Qt::QueuedConnection);
}

} // namespace oravela

#include "moc_dashboard_card_grid.cpp"
