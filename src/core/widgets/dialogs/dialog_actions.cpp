/*
 * Arranges a dialog's buttons in one of four ways and rebuilds the layout as the window changes.
 * The resize watcher calls relayout(), which picks the arrangement, returns early if nothing would
 * differ, and otherwise clears the old layout before building the new one. The same buttons move
 * from layout to layout, so their parent and size limits are reset in between. Wrapped lines also
 * depend on this widget's own width, which resizeEvent handles.
 */
#include "core/widgets/dialogs/dialog_actions.h"

#include "core/theme/app_breakpoints.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/window_resize_watcher.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"

#include <QHBoxLayout>

namespace oravela {

namespace {

constexpr int kActionGap = 8;

} // namespace

DialogActions::DialogActions(QList<QPushButton*> actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("dialogActions"));
    for (QPushButton* button : m_actions)
        button->setParent(this);
    new WindowResizeWatcher(this, [this] { relayout(); });
    relayout();
}

DialogActions::Arrangement DialogActions::arrangementFor(int actionCount, bool compactWindow)
{
    if (actionCount > 2)
        return compactWindow ? Arrangement::dragStrip : Arrangement::wrap;
    return compactWindow ? Arrangement::stretchedRow : Arrangement::endRow;
}

void DialogActions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    reserveWrappedLines();
}

// The dialog sizes itself from the one-line hint; without this, a second line of buttons would sit below
// its edge, unseen yet still taking Tab.
void DialogActions::reserveWrappedLines()
{
    // The other arrangements give 0, which lifts any minimum left from wrapping.
    const int needed = m_arrangement == Arrangement::wrap && layout() ? layout()->heightForWidth(width()) : 0;
    // A new minimum can trigger another resize, so it is set only when it differs.
    if (minimumHeight() != needed)
        setMinimumHeight(needed);
}

void DialogActions::clearLayout()
{
    for (QPushButton* button : m_actions) {
        // In the drag strip the buttons are children of its content; they must be taken back first
        // or they would be deleted with the strip.
        if (button->parentWidget() != this)
            button->setParent(this);
        button->setMinimumWidth(0);
        button->setMaximumWidth(QWIDGETSIZE_MAX);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    for (QObject* child : children()) {
        // A plain delete would change children() in the middle of this loop.
        if (auto* strip = qobject_cast<HorizontalDragScrollView*>(child))
            strip->deleteLater();
    }
    // A widget takes no new layout while it has one. Deleting the layout leaves its buttons alive.
    delete layout();
}

void DialogActions::relayout()
{
    const QWidget* window = WindowResizeWatcher::decidingWindow(this);
    const bool compact = AppBreakpoints::isCompact(window);
    const Arrangement arrangement = arrangementFor(int(m_actions.size()), compact);
    // m_arranged lets the first call through although m_arrangement already reads endRow. A
    // stretched row is rebuilt each time because its width limit follows the window.
    if (m_arranged && arrangement == m_arrangement && arrangement != Arrangement::stretchedRow)
        return;
    clearLayout();
    setMinimumHeight(0);
    m_arranged = true;
    m_arrangement = arrangement;
    switch (arrangement) {
    case Arrangement::endRow: {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kActionGap);
        row->addStretch(1);
        for (QPushButton* button : m_actions)
            row->addWidget(button);
        break;
    }
    case Arrangement::wrap: {
        auto* flow = new FlowLayout(this, kActionGap, 4, Qt::AlignRight);
        for (QPushButton* button : m_actions)
            flow->addWidget(button);
        // Needs m_arrangement set above, and covers a switch to wrapping that brings no resize of
        // this widget.
        reserveWrappedLines();
        break;
    }
    case Arrangement::dragStrip: {
        auto* outer = new QHBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* strip = new HorizontalDragScrollView(this);
        strip->setEdgeMarksEnabled(false);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kActionGap);
        for (QPushButton* button : m_actions)
            row->addWidget(button);
        strip->setContent(content);
        outer->addWidget(strip);
        break;
    }
    case Arrangement::stretchedRow: {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kActionGap);
        const bool narrowFirst = m_actions.size() == 2 && isTextButton(m_actions.first());
        for (QPushButton* button : m_actions) {
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            row->addWidget(button, 1);
        }
        if (narrowFirst) {
            m_actions.first()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            // In a 360 px window the first button gets at most 120 px; with its stretch at 0, the
            // second takes the remaining width.
            m_actions.first()->setMaximumWidth(window->width() / 3);
            row->setStretch(0, 0);
        }
        break;
    }
    }
}

} // namespace oravela

#include "moc_dialog_actions.cpp"
