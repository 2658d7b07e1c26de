/*
 * Lays the chat's button, heads, cards and pop-up over the page. Each change of the chat
 * controllers, the stored offsets, the open dialogs or the surface queues one relayout(), which
 * works out the positions again from that state. Dragging and closing write to the same state and
 * so come back as another pass. A pass creates and deletes widgets to match the state, gathers the
 * region they cover and their stacking order, then applies both at the end, so that the page keeps
 * the pointer wherever the region does not reach.
 */
#include "features/team_chat/team_chat_dock.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "core/widgets/floating_dock/dock_offset_notifier.h"
#include "core/widgets/foundation/floating_clearance.h"
#include "core/widgets/foundation/scroll_foot_room.h"
#include "core/widgets/notices/app_notice.h"
#include "features/team_chat/chat_head_offsets.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_dock_controller.h"
#include "features/team_chat/widgets/chat_head_bubble.h"
#include "features/team_chat/widgets/chat_window.h"
#include "features/team_chat/widgets/team_chat_button.h"
#include "features/team_chat/widgets/team_chat_panel.h"
#include "features/team_chat/widgets/team_chat_popup_frame.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QMouseEvent>
#include <QSet>
#include <QShortcut>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Both offset stores are read under this one id: one for the button, one for the heads.
const QString teamChatDockId = QStringLiteral("team_chat");

DockOffsetNotifier& teamChatButtonOffset() { return readProvider(dockOffsetProvider).of(teamChatDockId); }
ChatHeadOffsets& teamChatHeadOffsets() { return readProvider(chatHeadOffsetsProvider).of(teamChatDockId); }

// A card of the dock (a window, the panel, the pop-up): a thin border around what it holds.
QWidget* teamChatCard(QFrame* card, const QString& name)
{
    card->setObjectName(name);
    // The rule names the card by its object name, so the border and background do not spread to
    // the widgets inside it.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                            .arg(name, appColors().surface.name(), appColors().border.name()));
    auto* column = new QVBoxLayout(card);
    // One pixel on each side keeps the content from painting over the border.
    column->setContentsMargins(1, 1, 1, 1);
    card->show();
    return card;
}

} // namespace

TeamChatDock::TeamChatDock(QWidget* parent)
    : QWidget(parent)
    , m_button(new TeamChatButton(this))
{
    setObjectName(QStringLiteral("teamChatDock"));
    // The limit is the same one layoutDesktop() clamps to. In an area 800 high the button can rise
    // 800 - 32 - 47 = 721 px when nothing stands above it, but only 800 - 32 - 495 = 273 px with
    // the panel or a window open.
    connect(m_button, &TeamChatDisc::dragged, this, [this](QPointF delta) {
        const QPointF limit(
            std::max(0.0, width() - 2.0 * margin - disc), std::max(0.0, height() - 2.0 * margin - reservedHeight()));
        teamChatButtonOffset().dragBy(delta, limit);
    });
    // Moves only change the offset; it is saved once, when the drag ends.
    connect(m_button, &TeamChatDisc::dragEnded, this, [] { teamChatButtonOffset().save(); });
    // Several changes before the event loop runs again share one pass: the flag holds back further
    // calls until relayout() clears it. Queuing also keeps a widget alive while its own signal is
    // still being handled, since a pass may delete it.
    const auto queue = [this] {
        if (m_relayoutQueued)
            return;
        m_relayoutQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { relayout(); }, Qt::QueuedConnection);
    };
    connect(&readProvider(teamChatDockProvider), &Notifier::changed, this, queue);
    connect(&readProvider(teamChatConversationsProvider), &Notifier::changed, this, queue);
    connect(&readProvider(teamChatConversationsProvider), &Notifier::changed, this, &TeamChatDock::tellSoundError);
    connect(&teamChatButtonOffset(), &Notifier::changed, this, queue);
    connect(&teamChatHeadOffsets(), &Notifier::changed, this, queue);
    connect(&readProvider(openDialogsObserverProvider), &Notifier::changed, this, queue);
    // The first pass runs at once, before there is a surface; clearedCorner() and the room under
    // the button have to cope with a null one.
    relayout();
}

TeamChatDock::~TeamChatDock() = default;

void TeamChatDock::setSurface(QWidget* surface)
{
    m_surface = surface;
    // Replacing the watch destroys the previous one and its connection with it, so a former
    // surface no longer causes passes.
    m_surfaceWatch = std::make_unique<FloatingSurfaceWatch>(surface);
    connect(m_surfaceWatch.get(), &FloatingSurfaceWatch::changed, this, [this] {
        if (m_relayoutQueued)
            return;
        m_relayoutQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { relayout(); }, Qt::QueuedConnection);
    });
    relayout();
}

// The button's corner moved clear of the page's controls: up along the edge or, where a column of row actions
// leaves no room up there (a list reaching the window's bottom), aside, whichever is nearer.
QPoint TeamChatDock::clearedCorner(int right, int bottom) const
{
    // Without a surface there are no controls to avoid, and the corner stays where it was asked
    // for.
    if (!m_surface)
        return { right, bottom };
    // The corner is that of the drawn circle, while the widget starts circleLeft and circleTop
    // before it. The same shift is used in placeDisc(), so the place tested here is the place
    // taken there.
    const QRect wanted(
        QPoint(right - disc - TeamChatDisc::circleLeft, bottom - disc - TeamChatDisc::circleTop), m_button->size());
    const QRect placed = placeClearOf(m_surface, this,
        { .wanted = wanted, .bounds = rect(), .slides = { FloatingSlide::up, FloatingSlide::left }, .gap = 8 });
    // The widget's slide is handed back as a slide of the corner: placed 20 px higher than wanted,
    // bottom comes back 20 less.
    return { right + placed.left() - wanted.left(), bottom + placed.top() - wanted.top() };
}

void TeamChatDock::tellSoundError()
{
    // Told once per new failure; the settings tab keeps showing it.
    const std::optional<QString>& error = readProvider(teamChatConversationsProvider).soundError();
    if (error != m_toldSoundError && error && !error->isEmpty())
        AppNotice::info(this, *error);
    // Stored when there is no error too, so the same text is told again if it returns after having
    // been cleared.
    m_toldSoundError = error;
}

ChatWindow* TeamChatDock::windowOf(const QString& conversationId) const
{
    // An unknown id gives an empty entry and so null, as does an open conversation whose window is
    // not laid out at the moment.
    return m_windows.value(conversationId).window.data();
}

ChatHeadBubble* TeamChatDock::headOf(const QString& conversationId) const
{
    return m_heads.value(conversationId).data();
}

void TeamChatDock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// The height kept from the bottom margin upwards for the button and what stands above it: 39 + 8 =
// 47 alone, 440 + 8 + 39 + 8 = 495 with the panel or a window open.
double TeamChatDock::reservedHeight() const
{
    const bool above = readProvider(teamChatConversationsProvider).isOpen()
        || !readProvider(teamChatDockProvider).windows().isEmpty();
    return above ? cardHeight + 8 + disc + 8 : disc + 8;
}

void TeamChatDock::relayout()
{
    // Cleared first, so that a change arriving during the pass queues another one.
    m_relayoutQueued = false;
    // On a narrow window a dialog gets the whole screen: the chat steps aside until it closes. The window decides,
    // not the dock, which a wide window's sidebar and side panel make narrower.
    const bool hidden = AppBreakpoints::screenWidth(this) < AppBreakpoints::wideFrom
        && readProvider(openDialogsObserverProvider).openCount() > 0;
    setVisible(!hidden);
    if (hidden) {
        // Called after the dock is hidden, since it reads that state: the lists are then told of
        // an empty rectangle instead of the button's.
        leaveRoomUnderButton();
        return;
    }
    // The heads come before the layouts, which look up a head for each id without testing for
    // null. The pop-up comes after them, so that its barrier lies over all they placed.
    syncHeads();
    m_stacking.clear();
    QRegion shown;
    if (hasDesktopLayout())
        layoutDesktop(shown);
    else
        layoutNarrow(shown);
    layoutPopup(shown);
    restack();
    // Qt takes an empty region as no mask at all, which would give the dock the pointer over the
    // whole page; a single pixel stands in for nothing shown.
    setMask(shown.isEmpty() ? QRegion(0, 0, 1, 1) : shown);
    leaveRoomUnderButton();
}

// The window's width decides, as for dialogs; an area left too narrow for a window beside the panel (a side panel
// open too) keeps one thing at a time, so nothing is cut at its left edge.
bool TeamChatDock::hasDesktopLayout() const
{
    // The area must hold 2 * 16 + 2 * 320 + 8 = 680 px. A window 1000 px wide whose dock is left
    // with 650 therefore gets the narrow layout.
    return AppBreakpoints::screenWidth(this) >= narrowBelow && width() >= desktopFrom;
}

// The lists under the button paint their rows: scrolled to their end, their last one stands clear of it.
void TeamChatDock::leaveRoomUnderButton()
{
    // isHidden() tells whether the widget itself was hidden, not whether its window is on screen
    // yet, so the answer is right before the window first shows.
    const bool floating = !isHidden() && !m_button->isHidden();
    // The lists returned by one pass are handed to the next, so the result has to be stored each
    // time.
    m_roomedLists = leaveFootRoomUnder(m_surface, this, floating ? m_button->geometry() : QRect(), m_roomedLists);
}

void TeamChatDock::stackOnTop(QWidget* widget)
{
    // Only notes the order; restack() applies it. Removing the widget first keeps it in the list
    // once, at its latest place.
    m_stacking.removeAll(widget);
    m_stacking.append(widget);
}

// The discs and the cards took turns at the top, so raising each on every pass repainted the whole dock
// whenever the list was polled: they are raised only when the order on screen differs.
void TeamChatDock::restack()
{
    // Qt keeps child widgets in children() from bottom to top, and raise() moves one to the end.
    QList<QWidget*> order;
    for (QObject* child : children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            order.append(widget);
    }
    // Only the tail matters: with children a, b, c and a stacking of b, c nothing is raised,
    // whatever lies below them.
    if (order.size() >= m_stacking.size() && order.mid(order.size() - m_stacking.size()) == m_stacking)
        return;
    // Raised from bottom to top, so the last one noted ends above the others.
    for (QWidget* widget : std::as_const(m_stacking))
        widget->raise();
}

void TeamChatDock::syncHeads()
{
    const QStringList heads = readProvider(teamChatDockProvider).heads();
    for (auto it = m_heads.begin(); it != m_heads.end();) {
        // An entry also goes when its widget has been destroyed elsewhere; the loop below then
        // makes a new one if the conversation is still a head.
        if (!heads.contains(it.key()) || !it.value()) {
            delete it.value().data();
            it = m_heads.erase(it);
        } else {
            ++it;
        }
    }
    for (const QString& id : heads) {
        // A head that stays keeps its widget, so a drag under way is not cut off by the passes it
        // causes.
        if (m_heads.contains(id))
            continue;
        auto* head = new ChatHeadBubble(id, this);
        // The start of a drag gives the head an offset, and with it the next desktop pass takes it
        // out of the docked row. The id is captured by value because it outlives the list it came
        // from.
        connect(head, &TeamChatDisc::dragStarted, this, [this, id](QPointF at) { startHeadDrag(id, at); });
        connect(head, &TeamChatDisc::dragged, this, [this, id](QPointF delta) { dragHead(id, delta); });
        head->show();
        m_heads.insert(id, head);
    }
}

void TeamChatDock::placeDisc(QWidget* widget, QPointF circleBottomRight)
{
    // The point is the circle's bottom right corner. At (984, 784) the circle starts at (945,
    // 745), and the widget a further circleLeft and circleTop before that.
    widget->move(int(circleBottomRight.x()) - disc - TeamChatDisc::circleLeft,
        int(circleBottomRight.y()) - disc - TeamChatDisc::circleTop);
    widget->show();
    stackOnTop(widget);
}

void TeamChatDock::ensurePanel()
{
    // Built at the first opening and afterwards only hidden and shown, so the panel keeps its own
    // state while closed.
    if (m_panelCard)
        return;
    m_panelCard = teamChatCard(new QFrame(this), QStringLiteral("teamChatPanelCard"));
    m_panel = new TeamChatPanel(m_panelCard);
    m_panelCard->layout()->addWidget(m_panel);
}

void TeamChatDock::layoutDesktop(QRegion& shown)
{
    // Works from right to left: the button with the panel above it, the docked heads, then the
    // windows. In an area 1200 wide with no offset, no slide and the panel closed, the button's
    // right edge is 1184 and a docked head's 1137. Windows then start at 1090 - 320 = 770, 438 and
    // 106.
    const TeamChatDockController& dock = readProvider(teamChatDockProvider);
    const bool panelOpen = readProvider(teamChatConversationsProvider).isOpen();
    const QPointF limit(
        std::max(0.0, width() - 2.0 * margin - disc), std::max(0.0, height() - 2.0 * margin - reservedHeight()));
    const QPointF stored = teamChatButtonOffset().offset();
    // The clamped offset is used but not stored, so a button pushed in by a small area returns to
    // its place when the area grows.
    const QPointF offset(std::clamp(stored.x(), 0.0, limit.x()), std::clamp(stored.y(), 0.0, limit.y()));
    const QPoint corner = clearedCorner(width() - margin - int(offset.x()), height() - margin - int(offset.y()));
    const int right = corner.x();
    const int bottom = corner.y();
    m_button->setDraggable(true);
    placeDisc(m_button, QPointF(right, bottom));
    shown += m_button->geometry();
    int columnLeft = right - disc;
    if (panelOpen) {
        ensurePanel();
        // Raised with the button, the panel still starts inside the area.
        const int top = std::max(margin, bottom - disc - 8 - cardHeight);
        m_panelCard->setGeometry(right - cardWidth, top, cardWidth, cardHeight);
        m_panelCard->show();
        stackOnTop(m_panelCard);
        shown += m_panelCard->geometry();
        // With the panel open the column is 320 wide instead of the button's 39, and heads and
        // windows start further left.
        columnLeft = right - cardWidth;
    } else if (m_panelCard) {
        m_panelCard->hide();
    }
    const QHash<QString, QPointF>& floating = teamChatHeadOffsets().offsets();
    // The right edge of the next thing to place; each docked head and each window moves it to the
    // left.
    int x = columnLeft - 8;
    const QStringList heads = dock.heads();
    // Docked heads read in their order from left to right: laid from the column leftwards, the last first.
    for (qsizetype i = heads.size() - 1; i >= 0; --i) {
        const QString& id = heads.at(i);
        ChatHeadBubble* head = m_heads.value(id);
        // A dragged head keeps its distance from the area's right and bottom edges, held inside
        // the area, and takes no room in the docked row.
        if (floating.contains(id)) {
            const QPointF at = floating.value(id);
            const double dx = std::clamp(at.x(), 0.0, std::max(0.0, width() - double(disc)));
            const double dy = std::clamp(at.y(), 0.0, std::max(0.0, height() - double(disc)));
            placeDisc(head, QPointF(width() - dx, height() - dy));
        } else {
            placeDisc(head, QPointF(x, bottom));
            x -= disc + 8;
        }
        shown += head->geometry();
    }
    QSet<QString> kept;
    const QStringList windows = dock.windows();
    // The most recent window is laid first, next to the column, so the oldest are the ones left
    // out. It is placed even if it passes the left edge, so at least one window shows.
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        const QRect box(x - cardWidth, std::max(margin, bottom - cardHeight), cardWidth, cardHeight);
        x -= cardWidth + 12;
        // Windows that would pass the area's left edge wait off screen until room is made.
        if (box.left() < margin && i != windows.size() - 1)
            break;
        kept.insert(windows.at(i));
        placeWindow(windows.at(i), false, box);
        shown += box;
    }
    // Windows left out are deleted, not hidden. Their conversations stay open in the controller,
    // and a later pass with room builds them again.
    dropWindowsBut(kept);
}

void TeamChatDock::layoutNarrow(QRegion& shown)
{
    const TeamChatDockController& dock = readProvider(teamChatDockProvider);
    const QStringList windows = dock.windows();
    const bool panelOpen = readProvider(teamChatConversationsProvider).isOpen();
    QSet<QString> kept;
    // One thing fills the area: the most recent window if there is one, else the panel, else the
    // button and heads.
    if (!windows.isEmpty()) {
        kept.insert(windows.last());
        placeWindow(windows.last(), true, rect());
        shown += rect();
    }
    dropWindowsBut(kept);
    if (windows.isEmpty() && panelOpen) {
        ensurePanel();
        m_panelCard->setGeometry(rect());
        m_panelCard->show();
        stackOnTop(m_panelCard);
        shown += rect();
    } else if (m_panelCard) {
        m_panelCard->hide();
    }
    const bool discs = windows.isEmpty() && !panelOpen;
    m_button->setVisible(discs);
    // The button keeps to its corner here and its stored offset is not read; layoutDesktop() turns
    // dragging on again.
    m_button->setDraggable(false);
    const QPoint corner
        = discs ? clearedCorner(width() - margin, height() - margin) : QPoint(width() - margin, height() - margin);
    int x = corner.x();
    const int bottom = corner.y();
    if (discs) {
        placeDisc(m_button, QPointF(x, bottom));
        shown += m_button->geometry();
    }
    const QStringList heads = dock.heads();
    // The heads form a row above the button, the last one right over it: their circles end 39 + 8
    // = 47 px higher. Offsets from dragging are not used here.
    for (qsizetype i = heads.size() - 1; i >= 0; --i) {
        ChatHeadBubble* head = m_heads.value(heads.at(i));
        head->setVisible(discs);
        if (!discs)
            continue;
        placeDisc(head, QPointF(x, bottom - disc - 8));
        x -= disc + 8;
        shown += head->geometry();
    }
}

void TeamChatDock::layoutPopup(QRegion& shown)
{
    const std::optional<QString> popupId = readProvider(teamChatDockProvider).popupId();
    // The pop-up's object name carries its conversation's id, which tells whether the widgets on
    // screen belong to the conversation wanted now.
    const bool same = m_popup && popupId && m_popup->objectName() == QStringLiteral("teamChatPopup-") + *popupId;
    if (!popupId || !same) {
        // The pop-up and its barrier are made and deleted as a pair. Deleting clears the guarded
        // pointers, which is what makes the code below build new ones.
        delete m_popup.data();
        delete m_barrier.data();
    }
    if (!popupId)
        return;
    if (!m_popup) {
        m_barrier = new QWidget(this);
        m_barrier->setObjectName(QStringLiteral("teamChatPopupBarrier"));
        m_barrier->setAccessibleName(QStringLiteral("Fechar conversa"));
        m_barrier->setAttribute(Qt::WA_StyledBackground);
        m_barrier->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 138);"));
        m_barrier->installEventFilter(this);
        m_barrier->show();
        m_popup = teamChatCard(new TeamChatPopupFrame(this), QStringLiteral("teamChatPopup-") + *popupId);
        auto* window = new ChatWindow(*popupId, true, m_popup);
        m_popup->layout()->addWidget(window);
        // The shortcut works only while the focus is in the pop-up, so Escape keeps its meaning
        // elsewhere. It belongs to the pop-up and goes with it.
        auto* escape
            = new QShortcut(QKeySequence(Qt::Key_Escape), m_popup, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        const QString id = *popupId;
        connect(escape, &QShortcut::activated, this, [this, id] {
            readProvider(teamChatDockProvider).close(id);
            // The focus moves away before the queued pass deletes the pop-up that holds it.
            if (parentWidget())
                parentWidget()->setFocus();
        });
        // Only a new pop-up takes the focus; later passes leave it where the user put it.
        window->composer()->focusEditor();
    }
    m_barrier->setGeometry(rect());
    stackOnTop(m_barrier);
    // At least 12 px stay free on each side: an area 400 wide gives a pop-up of 376.
    const QSize size(std::min(560, width() - 24), std::min(600, height() - 24));
    m_popup->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    stackOnTop(m_popup);
    // Replaces the region gathered so far with the whole area, so the barrier takes each click
    // beside the pop-up.
    shown = QRegion(rect());
}

ChatWindow* TeamChatDock::placeWindow(const QString& id, bool standalone, const QRect& box)
{
    Placed& placed = m_windows[id];
    // The mode is given to the window when it is built, so a change between the desktop and narrow
    // layouts needs a new one. Deleting the frame deletes the window inside it.
    if (placed.frame && placed.standalone != standalone) {
        delete placed.frame.data();
        placed = {};
    }
    if (!placed.frame) {
        placed.frame = teamChatCard(new QFrame(this), QStringLiteral("teamChatWindowCard-") + id);
        placed.window = new ChatWindow(id, standalone, placed.frame);
        placed.frame->layout()->addWidget(placed.window);
        placed.standalone = standalone;
    }
    placed.frame->setGeometry(box);
    placed.frame->show();
    stackOnTop(placed.frame);
    return placed.window;
}

void TeamChatDock::dropWindowsBut(const QSet<QString>& kept)
{
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        // An entry whose frame has been destroyed elsewhere is removed as well, even if its id is
        // kept.
        if (kept.contains(it.key()) && it.value().frame) {
            ++it;
            continue;
        }
        delete it.value().frame.data();
        it = m_windows.erase(it);
    }
}

void TeamChatDock::startHeadDrag(const QString& id, QPointF globalPosition)
{
    // Puts the circle's centre under the pointer, as a distance from the area's right and bottom
    // edges. With a width of 1000 and the pointer at 700 the offset is 280.5, so the circle ends
    // at 719.5 and its centre is at 700.
    const QPointF local = mapFromGlobal(globalPosition);
    teamChatHeadOffsets().set(id, QPointF(width() - local.x() - disc / 2.0, height() - local.y() - disc / 2.0));
}

void TeamChatDock::dragHead(const QString& id, QPointF delta)
{
    ChatHeadOffsets& offsets = teamChatHeadOffsets();
    // A head without an offset is still docked, and moves are ignored until a drag start has given
    // it one.
    if (!offsets.offsets().contains(id))
        return;
    const QPointF at = offsets.offsets().value(id);
    // Offsets grow to the left and upwards, so the movement is subtracted: 30 px to the right
    // turns 280.5 into 250.5.
    offsets.set(id,
        QPointF(std::clamp(at.x() - delta.x(), 0.0, std::max(0.0, width() - double(disc))),
            std::clamp(at.y() - delta.y(), 0.0, std::max(0.0, height() - double(disc)))));
}

bool TeamChatDock::eventFilter(QObject* watched, QEvent* event)
{
    const std::optional<QString> popupId = readProvider(teamChatDockProvider).popupId();
    // A release on the barrier closes the pop-up and goes no further. The barrier itself is
    // deleted only in the queued pass, after this event is done.
    if (popupId && watched == m_barrier && event->type() == QEvent::MouseButtonRelease) {
        readProvider(teamChatDockProvider).close(*popupId);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela
#include "moc_team_chat_dock.cpp"
