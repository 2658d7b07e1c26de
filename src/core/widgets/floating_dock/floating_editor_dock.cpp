/*
 * Lays the open editors over their surroundings as a layer: a framed window per session and a row
 * of pills for the minimized ones. Buttons and pills call the controller, whose changed signal
 * runs sync; that creates, updates and removes windows, rebuilds the pills and calls
 * placeChildren. Drags go another way: the handles alter the shared offset or size notifier, whose
 * signal runs placeChildren alone. placeChildren computes m_geometry, which the next drag step
 * takes its limits from, and masks the layer down to what is shown.
 */
#include "core/widgets/floating_dock/floating_editor_dock.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/floating_dock/dock_offset_notifier.h"
#include "core/widgets/floating_dock/dock_size_notifier.h"
#include "core/widgets/floating_dock/floating_dock_drag_handle.h"
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"
#include "core/widgets/floating_dock/floating_editor_pill.h"
#include "core/widgets/floating_dock/floating_editor_window_geometry.h"
#include "core/widgets/floating_dock/floating_window_transition.h"
#include "core/widgets/floating_dock/pill_entrance_effect.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/floating_clearance.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/motion_preference.h"
#include "core/widgets/foundation/scroll_foot_room.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegion>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString floatingDockId = QStringLiteral("floating-editor");
// Height kept free at the foot of the layer for the pills; windows are laid out above it.
constexpr int floatingPillStrip = 64;
constexpr int floatingPillRight = 67;
constexpr int floatingGripThickness = 10;
constexpr int floatingCornerGrip = 20;
constexpr int floatingTitleBarHeight = 44;

// The bars, grips and placement go through these two lookups under one id, so the editor windows
// share a single offset and size.
DockOffsetNotifier& floatingDockOffset() { return readProvider(dockOffsetProvider).of(floatingDockId); }
DockSizeNotifier& floatingDockSize() { return readProvider(dockSizeProvider).of(floatingDockId); }

} // namespace

FloatingEditorDock::FloatingEditorDock(QWidget* parent)
    : QWidget(parent)
    , m_controller(readProvider(floatingEditorDockProvider))
    , m_pills(new QWidget(this))
{
    auto* pillLayout = new QHBoxLayout(m_pills);
    pillLayout->setContentsMargins(0, 0, 0, 0);
    pillLayout->setSpacing(8);
    connect(&m_controller, &FloatingEditorDockController::changed, this, &FloatingEditorDock::sync);
    connect(&floatingDockOffset(), &Notifier::changed, this, &FloatingEditorDock::placeChildren);
    connect(&floatingDockSize(), &Notifier::changed, this, &FloatingEditorDock::placeChildren);
    // Sessions may already exist when the layer is built, and the signal only reports later
    // changes.
    sync();
}

void FloatingEditorDock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void FloatingEditorDock::sync()
{
    // Read before a window's change may show the layer.
    const bool moving = isVisible() && !motionReduced();
    QStringList ids;
    for (const FloatingEditorSession& entry : m_controller.sessions()) {
        ids << entry.id;
        const bool added = !m_windows.contains(entry.id);
        if (added)
            m_windows.insert(entry.id, makeWindow(entry.id));
        // Looked up after the insert, so the reference points to the stored entry for a new window
        // too.
        Window& window = m_windows[entry.id];
        window.title->setText(entry.title);
        // A new window takes its state directly; only a later flip between open and minimized runs
        // the transition.
        if (added) {
            window.frame->setVisible(!entry.minimized);
        } else if (window.minimized != entry.minimized) {
            // The frame gets the last computed rectangle before the transition starts on it.
            placeWindow(window);
            window.transition->run(entry.minimized);
        }
        window.minimized = entry.minimized;
    }
    // keys() returns a copy, so entries can be taken out of m_windows inside the loop.
    for (const QString& id : m_windows.keys()) {
        if (!ids.contains(id)) {
            const Window gone = m_windows.take(id);
            // Deletion waits for the event loop, so a window is not destroyed in the middle of an
            // event it is still handling.
            gone.transition->deleteLater();
            gone.frame->deleteLater();
        }
    }
    // Pills come before placement, because placeChildren measures them and counts the layout's
    // items.
    rebuildPills(moving);
    placeChildren();
}

// Builds the frame, bar, grips and transition for one session. The title text and the minimized
// flag are left for sync to fill in, which it does right after inserting the window.
FloatingEditorDock::Window FloatingEditorDock::makeWindow(const QString& id)
{
    Window window;
    window.frame = new QFrame(this);
    window.frame->setObjectName(QStringLiteral("floatingEditorWindow"));
    window.frame->setFrameShape(QFrame::StyledPanel);
    window.frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(window.frame);
    layout->setContentsMargins(8, 0, 8, 8);
    layout->setSpacing(0);
    layout->addWidget(makeBar(window, id));
    // A session without a view still gets a window, with just its title bar.
    if (const FloatingEditorSession* entry = m_controller.session(id); entry && entry->view) {
        // The frame becomes the view's parent, so deleting the frame later deletes the view as
        // well if it is still inside.
        entry->view->setParent(window.frame);
        layout->addWidget(entry->view, 1);
        // setParent() hides a widget, so the view has to be shown again.
        entry->view->show();
    }
    // Dragging an edge outwards grows the window, so the grips pass the movement on as it is.
    window.left = makeGrip(window.frame, Qt::SizeHorCursor, QPointF(1, 0));
    window.top = makeGrip(window.frame, Qt::SizeVerCursor, QPointF(0, 1));
    window.corner = makeGrip(window.frame, Qt::SizeFDiagCursor, QPointF(1, 1));
    window.transition = new FloatingWindowTransition(window.frame, this);
    // Placing again once the transition ends lets the mask drop the window's area if nothing is
    // shown there any more.
    connect(window.transition, &FloatingWindowTransition::finished, this, &FloatingEditorDock::placeChildren);
    return window;
}

// Builds the title bar, which also serves as the handle for moving the window, and fills the
// window's grip, title and bar, which placeWindow and sync use later.
FloatingDockDragHandle* FloatingEditorDock::makeBar(Window& window, const QString& id)
{
    auto* bar = new FloatingDockDragHandle(Qt::SizeAllCursor, QPointF(1, 1), window.frame);
    bar->setFixedHeight(floatingTitleBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* grip = new QLabel(bar);
    grip->setPixmap(iconPixmap(u"drag_indicator", appColors().border, 18));
    row->addWidget(grip);
    window.grip = grip;
    // One line, cut with an ellipsis (the whole title as a hint) rather than clipped.
    window.title = new ElidedLabel(QString(), bar);
    QFont titleFont = window.title->font();
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::DemiBold);
    window.title->setFont(titleFont);
    // Lets the row squeeze a long title almost to nothing, so it does not force the window wider.
    window.title->setMinimumWidth(1);
    row->addWidget(window.title, 1);
    auto* minimize = new AppIconButton(AppIconKind::remove, QStringLiteral("Minimizar"), bar, 18, 32);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), bar, 18, 32);
    row->addWidget(minimize);
    row->addWidget(close);
    connect(minimize, &AppIconButton::clicked, this, [this, id] { m_controller.minimize(id); });
    connect(close, &AppIconButton::clicked, this, [this, id] { confirmClose(id); });
    connect(bar, &FloatingDockDragHandle::dragged, this, [this](QPointF delta) {
        // Outside the wide layout a drag changes nothing, in line with the plain arrow cursor
        // placeWindow sets then.
        if (m_geometry.wide)
            floatingDockOffset().dragBy(delta, m_geometry.largestOffset);
    });
    connect(bar, &FloatingDockDragHandle::dragEnded, this, [] { floatingDockOffset().save(); });
    window.bar = bar;
    return bar;
}

FloatingDockDragHandle* FloatingEditorDock::makeGrip(QFrame* frame, Qt::CursorShape cursor, QPointF axes)
{
    auto* grip = new FloatingDockDragHandle(cursor, axes, frame);
    connect(grip, &FloatingDockDragHandle::dragged, this, [this](QPointF delta) {
        // Resizing starts from the rectangle on screen and not the saved size, which may be
        // missing or differ from what the layout allowed.
        if (m_geometry.wide)
            floatingDockSize().resizeBy(delta, m_geometry.rect.size(), m_geometry.largestResize);
    });
    connect(grip, &FloatingDockDragHandle::dragEnded, this, [] { floatingDockSize().save(); });
    return grip;
}

void FloatingEditorDock::rebuildPills(bool moving)
{
    // Only direct children are listed: deleting a pill deletes its own children too, and a
    // recursive list would go on to delete those a second time. Deleting at once also takes the
    // old pills out of the layout, which placeChildren counts.
    for (QWidget* old : m_pills->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete old;
    QStringList shownIds;
    for (const FloatingEditorSession& entry : m_controller.sessions()) {
        if (!entry.minimized)
            continue;
        auto* pill = new FloatingEditorPill(entry.title, m_pills);
        shownIds << entry.id;
        // Only a pill missing from the previous rebuild makes an entrance, so a title change does
        // not replay the effect on pills already there.
        if (moving && !m_pillIds.contains(entry.id))
            pill->setGraphicsEffect(new PillEntranceEffect(pill));
        const QString id = entry.id;
        // Queued: restoring rebuilds the pills, this one among them, which must not go inside its own click.
        connect(
            pill, &FloatingEditorPill::restoreRequested, this, [this, id] { m_controller.restore(id); },
            Qt::QueuedConnection);
        connect(pill, &FloatingEditorPill::closeRequested, this, [this, id] { confirmClose(id); });
        m_pills->layout()->addWidget(pill);
        // Layouts skip hidden widgets, so without this the size measured in placeChildren would
        // leave the new pill out.
        pill->show();
    }
    m_pillIds = shownIds;
}

FloatingEditorDock::~FloatingEditorDock() = default;

void FloatingEditorDock::setSurface(QWidget* surface)
{
    m_surface = surface;
    // Replacing the watch destroys the previous one and its connection, so only the latest surface
    // triggers placement.
    m_surfaceWatch = std::make_unique<FloatingSurfaceWatch>(surface);
    connect(m_surfaceWatch.get(), &FloatingSurfaceWatch::changed, this, [this] {
        if (!m_controller.isEmpty())
            placeChildren();
    });
}

// Recomputes the whole layer from its size, the saved dock size and the offset. It can be called
// repeatedly, and must run after anything that changes which windows or pills are shown.
void FloatingEditorDock::placeChildren()
{
    // A layer 600 high leaves 536 for windows; below 64 the height stops at 0.
    const QSize layer(width(), std::max(0, height() - floatingPillStrip));
    const QSizeF saved = floatingDockSize().size().value_or(QSizeF());
    m_geometry = floatingEditorWindowGeometry(
        layer, saved.isEmpty() ? std::nullopt : std::optional(saved.toSize()), floatingDockOffset().offset().toPoint());
    QRegion shown;
    for (const Window& window : std::as_const(m_windows)) {
        placeWindow(window);
        // Asks isHidden() and not isVisible(): the layer itself may still be hidden here, as it is
        // shown at the very end, and then isVisible() would be false for every child.
        if (!window.frame->isHidden() || !window.transition->isHidden())
            shown += m_geometry.rect;
    }
    // The size has to be settled first, since the position is counted back from the right and
    // bottom edges: with a width of 1000 and pills 200 wide, x is 1000 - 67 - 200 = 733.
    m_pills->adjustSize();
    const QRect pills(
        QPoint(width() - floatingPillRight - m_pills->width(), height() - m_pills->height() - 12), m_pills->size());
    // With a surface and at least one pill, the wanted place may be moved up to keep clear of what
    // lies there; otherwise it is used as it is.
    m_pills->move(m_surface && m_pills->layout()->count() > 0
            ? placeClearOf(m_surface, this, { .wanted = pills, .bounds = rect(), .slides = { FloatingSlide::up } })
                  .topLeft()
            : pills.topLeft());
    const bool pillsShown = m_pills->layout()->count() > 0;
    if (pillsShown)
        shown += m_pills->geometry();
    // The lists under the pills paint their rows: they are told to leave room for them under their last one.
    m_roomedLists = leaveFootRoomUnder(m_surface, this, pillsShown ? m_pills->geometry() : QRect(), m_roomedLists);
    // The mask lets clicks outside the windows and pills reach what is underneath. An empty region
    // would remove the mask and make the whole layer catch the mouse, so one pixel stands in for
    // it.
    setMask(shown.isEmpty() ? QRegion(0, 0, 1, 1) : shown);
    setVisible(!m_controller.isEmpty());
}

// Applies m_geometry to one window without computing it, so the windows share one rectangle and
// lie on top of each other.
void FloatingEditorDock::placeWindow(const Window& window) const
{
    const QRect rect = m_geometry.rect;
    window.frame->setGeometry(rect);
    if (!window.transition->isHidden())
        window.transition->setGeometry(rect);
    const bool wide = m_geometry.wide;
    window.grip->setVisible(wide);
    window.bar->setCursor(wide ? Qt::SizeAllCursor : Qt::ArrowCursor);
    // Grips sit only on the left, top and top left corner, because the window is anchored at the
    // bottom right and grows away from it.
    window.left->setGeometry(0, floatingGripThickness, floatingGripThickness, rect.height() - floatingGripThickness);
    window.top->setGeometry(floatingGripThickness, 0, rect.width() - floatingGripThickness, floatingGripThickness);
    window.corner->setGeometry(0, 0, floatingCornerGrip, floatingCornerGrip);
    // Raised above the bar and the view, which would otherwise take the mouse. The corner comes
    // last, so it wins where its 20 px square overlaps the two edge grips.
    for (FloatingDockDragHandle* grip : { window.left, window.top, window.corner }) {
        grip->setVisible(wide);
        grip->raise();
    }
}

void FloatingEditorDock::confirmClose(const QString& id)
{
    // The session may already be gone, in which case there is nothing to ask.
    const FloatingEditorSession* entry = m_controller.session(id);
    if (!entry)
        return;
    auto ask = confirmAction(this,
        { QStringLiteral("Fechar editor"),
            QStringLiteral("O que não foi salvo em \"%1\" será perdido.").arg(entry->title),
            QStringLiteral("Fechar") });
    // The id is captured by value and the entry pointer is not kept: the sessions can change while
    // the question is open.
    whileAlive(this, std::move(ask), [this, id](bool close) {
        if (close)
            m_controller.close(id);
    });
}

} // namespace oravela

#include "moc_floating_editor_dock.cpp"
