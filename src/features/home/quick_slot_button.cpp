/*
 * A tool button with two states, told apart by whether m_location holds a value. It stores no slot
 * itself: a click or a menu entry emits a signal with the index or the location, and the owner
 * calls setSlot to show the result. On a filled slot a resting pointer, a long press and a context
 * menu event all end in openMenu, which stops both timers so that one gesture cannot open a second
 * menu.
 */
#include "features/home/quick_slot_button.h"

#include "core/navigation/nav_catalogue.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/home/nav_icon_painter.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QUrl>

namespace oravela {

namespace {

constexpr std::chrono::milliseconds quickSlotHoverDelay { 600 };
constexpr std::chrono::milliseconds quickSlotLongPress { 500 };
constexpr int quickSlotIconSize = 20;

} // namespace

QuickSlotButton::QuickSlotButton(int index, QWidget* parent)
    : QToolButton(parent)
    , m_index(index)
{
    // Indexes start at 0, names and tool tips at 1: index 0 becomes "quickSlot1" and "Atalho 1".
    setObjectName(QStringLiteral("quickSlot%1").arg(index + 1));
    setAutoRaise(true);
    setIconSize(QSize(quickSlotIconSize, quickSlotIconSize));
    setFixedSize(36, 36);
    connect(this, &QToolButton::clicked, this, &QuickSlotButton::press);
    setSlot(std::nullopt, {});
}

QuickSlotButton::~QuickSlotButton() = default;

void QuickSlotButton::setSlot(const std::optional<QString>& location, const QList<AppNavItem>& items)
{
    m_location = location;
    if (!location) {
        setIcon(QIcon(iconPixmap(u"bookmark_add", appColors().inkMuted, quickSlotIconSize)));
        setToolTip(QStringLiteral("Atalho %1 — clique para fixar esta tela").arg(m_index + 1));
        // An empty slot has no menu to offer, so a rest or press begun while it was filled is
        // dropped.
        m_hoverTimer.reset();
        m_longPressTimer.reset();
        return;
    }
    // Only the path is looked up among the entries: "/a?b=1" is matched as "/a". m_location keeps
    // the full string, so opening the slot still carries the query.
    const QString path = QUrl(*location).path();
    const std::optional<AppNavItem> item = navItemForLocation(path, items);
    const QColor gold = appColors().gold500;
    // A page with no matching entry, or an entry without an icon, gets the plain bookmark.
    setIcon(item && item->icon != NavIcon::none ? navIcon(item->icon, gold, quickSlotIconSize)
                                                : QIcon(iconPixmap(u"bookmark", gold, quickSlotIconSize)));
    setToolTip(labelForLocation(path, items) + QStringLiteral(" — segure ou pouse o mouse para opções"));
}

void QuickSlotButton::press()
{
    // The click was the answer: the pointer resting on the slot afterwards asks for no menu.
    m_hoverTimer.reset();
    if (m_location)
        Q_EMIT openRequested(*m_location);
    else
        Q_EMIT pinRequested(m_index);
}

void QuickSlotButton::openMenu()
{
    if (!m_location || m_menu)
        return;
    m_hoverTimer.reset();
    m_longPressTimer.reset();
    // Released over the menu, the press that opened it opens no page.
    setDown(false);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("quickSlotMenu"));
    // Deleting itself on close clears m_menu, which is what lets openMenu build the next one.
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu->addAction(QStringLiteral("Fixar esta tela aqui"), this, [this] { Q_EMIT pinRequested(m_index); });
    m_menu->addAction(QStringLiteral("Remover atalho"), this, [this] { Q_EMIT clearRequested(m_index); });
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

void QuickSlotButton::enterEvent(QEnterEvent* event)
{
    QToolButton::enterEvent(event);
    if (m_location) {
        m_hoverTimer = readProvider(appClockProvider).start(quickSlotHoverDelay, TimerRepeat::once, [this] {
            // Asked again once the delay is over: a button hidden or no longer under the pointer
            // opens nothing.
            if (isVisible() && underMouse())
                openMenu();
        });
    }
}

void QuickSlotButton::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    m_hoverTimer.reset();
    m_longPressTimer.reset();
}

void QuickSlotButton::mousePressEvent(QMouseEvent* event)
{
    QToolButton::mousePressEvent(event);
    if (m_location && event->button() == Qt::LeftButton) {
        // isDown turns false when the pressed pointer slides off the button, so only a press still
        // held on it after 500 ms opens the menu.
        m_longPressTimer = readProvider(appClockProvider).start(quickSlotLongPress, TimerRepeat::once, [this] {
            if (isDown())
                openMenu();
        });
    }
}

void QuickSlotButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Stopped before the base class handles the release, which may emit clicked: a short press
    // ends as a click alone.
    m_longPressTimer.reset();
    QToolButton::mouseReleaseEvent(event);
}

void QuickSlotButton::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted even for an empty slot, where openMenu does nothing, so the event does not travel
    // on to the parent.
    event->accept();
    openMenu();
}

} // namespace oravela

#include "moc_quick_slot_button.cpp"
