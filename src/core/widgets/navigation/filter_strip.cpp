/*
 * Lays a list of controls out either as a wrapping flow or as a single row inside a sideways
 * scroller. Each setter stores its value, clears `m_arranged` and calls `arrange()`, which picks
 * the mode and rebuilds the layout; the window watcher calls it too. The controls themselves are
 * kept across rebuilds and only change parent.
 */
#include "core/widgets/navigation/filter_strip.h"

#include "core/theme/app_breakpoints.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/window_resize_watcher.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"

#include <QHBoxLayout>

namespace oravela {

namespace {

// Moving a control into the strip hides it; one its owner hid on purpose (a filter that does not apply
// now) stays hidden.
void showUnlessHiddenByOwner(QWidget* child)
{
    // A widget that was never shown is hidden too, but without the explicit flag, so it still gets
    // shown here.
    if (!(child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->testAttribute(Qt::WA_WState_Hidden)))
        child->show();
}

} // namespace

FilterStrip::FilterStrip(QList<QWidget*> children, int spacing, int runSpacing, QWidget* parent)
    : QWidget(parent)
    , m_children(std::move(children))
    , m_spacing(spacing)
    , m_runSpacing(runSpacing)
{
    setObjectName(QStringLiteral("filterStrip"));
    for (QWidget* child : m_children)
        child->setParent(this);
    new WindowResizeWatcher(this, [this] { arrange(); });
    arrange();
}

void FilterStrip::setChildren(QList<QWidget*> children)
{
    // The order counts: the same controls in another order are laid out again.
    if (children == m_children)
        return;
    for (QWidget* child : std::as_const(m_children)) {
        if (!children.contains(child))
            child->hide();
    }
    m_children = std::move(children);
    m_arranged = false;
    arrange();
}

void FilterStrip::setCompactPadding(const QMargins& padding)
{
    // Used only by the scrolling row, which can also appear on wide windows through
    // `setAlwaysOneLine()`.
    m_compactPadding = padding;
    m_arranged = false;
    arrange();
}

void FilterStrip::setLowerEdgesAligned(bool aligned)
{
    if (aligned == m_lowerEdges)
        return;
    m_lowerEdges = aligned;
    m_arranged = false;
    arrange();
}

void FilterStrip::setAlwaysOneLine(bool oneLine)
{
    if (oneLine == m_alwaysOneLine)
        return;
    m_alwaysOneLine = oneLine;
    m_arranged = false;
    arrange();
}

void FilterStrip::arrange()
{
    const bool scrolling = m_alwaysOneLine || AppBreakpoints::isCompact(WindowResizeWatcher::decidingWindow(this));
    // Resizing from 900 to 700 px keeps the mode and stops here; going on to 500 px turns
    // scrolling on and rebuilds.
    if (m_arranged && scrolling == m_scrolling)
        return;
    m_arranged = true;
    m_scrolling = scrolling;
    // Controls must leave the old scroller before it is deleted, or they would go with it.
    for (QWidget* child : m_children) {
        if (child->parentWidget() != this)
            child->setParent(this);
    }
    for (auto* old : findChildren<HorizontalDragScrollView*>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    // A widget takes a new layout only once the old one is gone; deleting it leaves the controls
    // alive.
    delete layout();
    if (!scrolling) {
        auto* flow = new FlowLayout(
            this, m_spacing, m_runSpacing, Qt::AlignLeft | (m_lowerEdges ? Qt::AlignBottom : Qt::Alignment()));
        for (QWidget* child : m_children) {
            flow->addWidget(child);
            showUnlessHiddenByOwner(child);
        }
        return;
    }
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new HorizontalDragScrollView(this);
    scroller->setInsets(m_compactPadding);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_spacing);
    for (QWidget* child : m_children) {
        row->addWidget(child, 0, m_lowerEdges ? Qt::AlignBottom : Qt::AlignVCenter);
        showUnlessHiddenByOwner(child);
    }
    // Handed over once filled, as `setContent()` measures the row at once.
    scroller->setContent(content);
    outer->addWidget(scroller);
}

} // namespace oravela

#include "moc_filter_strip.cpp"
