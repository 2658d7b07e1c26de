/*
 * Shows one floating surface on the modal dialog on top: a button that opens a ticket, or the
 * draft bar while a ticket is minimised. Dialog, draft, window and capture changes all end in
 * render(), which asks wanted() for the kind, clears what no longer fits through take(), and
 * builds and places the new surface. m_kind, m_host and m_shown describe the surface now up and
 * are set and cleared together. The bar's two requests are passed on as this object's own signals.
 */
#include "features/support_tickets/widgets/ticket_over_dialog_layer.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "core/widgets/foundation/floating_clearance.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/support_tickets/support_ticket_composer.h"
#include "features/support_tickets/support_ticket_draft.h"
#include "features/support_tickets/widgets/ticket_draft_bar.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPushButton>
#include <QTimer>

namespace oravela {

namespace {

QPushButton* makeChip(QDialog* host)
{
    const AccentPalette& accent = currentAccent();
    auto* chip = new QPushButton(QStringLiteral("Abrir chamado"), host);
    chip->setObjectName(QStringLiteral("supportTicketOverDialog"));
    chip->setIcon(themedIcon(u"support_agent", accent.onSecondaryContainer));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px; "
                                       "padding: 6px 12px; font-weight: 600; }")
                            .arg(accent.secondaryContainer.name(), accent.onSecondaryContainer.name()));
    // Raised like the draft bar, above the dialog's own surface.
    auto* shadow = new QGraphicsDropShadowEffect(chip);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 90));
    chip->setGraphicsEffect(shadow);
    return chip;
}

// The dialog over everything else, when it is one to open a ticket over.
QDialog* dialogOnTop()
{
    auto* top = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // A drop-down panel is no dialog to open a ticket over.
    if (!top || !top->isVisible() || top->windowType() == Qt::Popup)
        return nullptr;
    return top;
}

} // namespace

TicketOverDialogLayer::TicketOverDialogLayer(QWidget* root, SupportTicketDraftController& draft)
    : QObject(root)
    , m_root(root)
    , m_draft(draft)
{
    connect(
        &readProvider(openDialogsObserverProvider), &Notifier::changed, this, &TicketOverDialogLayer::scheduleRender);
    // A new draft takes the chip away at once, so the capture never shows it.
    connect(&m_draft, &Notifier::changed, this, &TicketOverDialogLayer::render);
}

// Also gives the dialog its own margins back if a strip was reserved in it.
TicketOverDialogLayer::~TicketOverDialogLayer() { take(); }

QPushButton* TicketOverDialogLayer::chip() const
{
    return m_kind == Kind::chip ? qobject_cast<QPushButton*>(m_shown.data()) : nullptr;
}

TicketDraftBar* TicketOverDialogLayer::bar() const
{
    return m_kind == Kind::bar ? qobject_cast<TicketDraftBar*>(m_shown.data()) : nullptr;
}

// Renders directly, not through the timer, so the surface is already hidden when a call with true
// returns.
void TicketOverDialogLayer::setCapturing(bool capturing)
{
    m_capturing = capturing;
    render();
}

// The dialog on top is known only once its show has gone through.
void TicketOverDialogLayer::scheduleRender()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        render();
    });
}

// The capture, compact window and open dialog checks come before the draft. After them, no draft
// gives the chip, a minimised draft the bar, and a draft open in the composer nothing.
TicketOverDialogLayer::Kind TicketOverDialogLayer::wanted(const QDialog* top) const
{
    if (!top || m_capturing || AppBreakpoints::isCompact(m_root)
        || readProvider(openDialogsObserverProvider).openCount() == 0)
        return Kind::none;
    if (!m_draft.isActive())
        return Kind::chip;
    // The composer is itself a dialog: over it nothing shows.
    return m_draft.isMinimized() ? Kind::bar : Kind::none;
}

void TicketOverDialogLayer::render()
{
    watchWindow();
    QDialog* top = dialogOnTop();
    const Kind kind = wanted(top);
    // A surface is rebuilt rather than changed or moved: minimising a draft, for example, puts a
    // new bar where a chip was. This also clears the state left behind by a dialog that was
    // destroyed, as m_host is then null.
    if (kind != m_kind || top != m_host)
        take();
    if (kind == Kind::none)
        return;
    if (!m_shown) {
        m_host = top;
        m_kind = kind;
        m_host->installEventFilter(this);
        m_shown = build(kind);
        m_watch = std::make_unique<FloatingSurfaceWatch>(m_host);
        // The surface itself is left out of the watch, since place() moves it and is also what the
        // watch's signal runs.
        m_watch->ignore(m_shown);
        connect(m_watch.get(), &FloatingSurfaceWatch::changed, this, &TicketOverDialogLayer::place);
    }
    // Done on every render, not just when the bar is built, so a bar already up follows the
    // draft's captures.
    if (auto* shownBar = bar())
        shownBar->setShotCount(m_draft.shots().size());
    place();
    m_shown->show();
}

// The window turning compact or wide again changes whether anything is offered.
void TicketOverDialogLayer::watchWindow()
{
    QWidget* window = m_root->window();
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    m_window->installEventFilter(this);
}

// Needs m_host set first: the surface becomes the dialog's child and is destroyed with it.
QWidget* TicketOverDialogLayer::build(Kind kind)
{
    if (kind == Kind::chip) {
        QPushButton* made = makeChip(m_host);
        connect(made, &QPushButton::clicked, this, [this] {
            whileAlive(m_root, showCreateSupportTicketDialog(m_root), [](const std::optional<QString>&) {});
        });
        return made;
    }
    auto* made = new TicketDraftBar(m_host);
    connect(made, &TicketDraftBar::attachRequested, this, &TicketOverDialogLayer::attachRequested);
    connect(made, &TicketDraftBar::backRequested, this, &TicketOverDialogLayer::backRequested);
    return made;
}

void TicketOverDialogLayer::take()
{
    // The watch goes before the margins are restored, so that change can't call place() through
    // it.
    m_watch.reset();
    if (m_host) {
        m_host->removeEventFilter(this);
        if (m_saved)
            m_host->setContentsMargins(*m_saved);
    }
    m_saved.reset();
    if (m_shown) {
        // It may be the button whose click brought us here.
        m_shown->hide();
        m_shown->deleteLater();
    }
    // Cleared at once instead of waiting for the deferred deletion, because render() may build the
    // next surface in this same call.
    m_shown = nullptr;
    m_host = nullptr;
    m_kind = Kind::none;
}

// At the bottom-left corner; over a control of the dialog's own, the dialog keeps a strip for it.
void TicketOverDialogLayer::place()
{
    if (!m_shown || !m_host)
        return;
    const QSize hint = m_shown->sizeHint();
    // The surface shrinks to leave the gap on both sides of a narrow dialog; one narrower than two
    // gaps gives a width of 0, not a negative one.
    const QSize size(std::min(hint.width(), std::max(0, m_host->width() - 2 * gap)), hint.height());
    const QRect corner(QPoint(gap, m_host->height() - gap - size.height()), size);
    m_shown->setGeometry(corner);
    m_shown->raise();
    // The strip is reserved once. Later calls just move the surface, as adding to the margins
    // again would make the strip grow with every resize; it stays until take().
    if (m_saved)
        return;
    // Controls are looked for in the corner widened by 4 px on every side, so one that nearly
    // touches the surface counts too.
    const QList<QRect> controls = controlsUnder(m_host, m_host, { m_shown }, corner.adjusted(-4, -4, 4, 4));
    if (clearOfObstacles({ .wanted = corner, .bounds = m_host->rect(), .slides = {}, .gap = 4 }, controls))
        return;
    // Saved before the margins change: if the new margins resize the dialog, place() runs again,
    // finds m_saved set and only repositions.
    m_saved = m_host->contentsMargins();
    // The dialog's layout works inside these margins, so its controls move up. A surface 36 high
    // adds 36 + gap + 4 at the bottom, on top of what the dialog had.
    m_host->setContentsMargins(*m_saved + QMargins(0, 0, 0, size.height() + gap + 4));
}

bool TicketOverDialogLayer::eventFilter(QObject* watched, QEvent* event)
{
    // The dialog's own resize moves the surface at once. The window's resize may change what is
    // offered, so it goes through a full render. Neither event is held back from its receiver.
    if (watched == m_host && event->type() == QEvent::Resize)
        place();
    if (watched == m_window && event->type() == QEvent::Resize)
        scheduleRender();
    return QObject::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_ticket_over_dialog_layer.cpp"
