/*
 * Keeps at most one button on the modal dialog on top, which opens the ticket composer on the root
 * window. render() alone decides: it compares the dialog, the draft and the window's width with
 * what is shown, then removes, keeps or creates the button. Changes in the open dialogs and
 * resizes of the window reach it through scheduleRender(), draft changes directly. Event filters
 * on the dialog and the window follow them as they change.
 */
#include "features/support_tickets/widgets/ticket_over_dialog_chip.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/support_tickets/support_ticket_composer.h"
#include "features/support_tickets/support_ticket_draft.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

namespace oravela {

namespace {

constexpr int chipGap = 12;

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
    return chip;
}

} // namespace

TicketOverDialogChip::TicketOverDialogChip(QWidget* root, SupportTicketDraftController& draft)
    : QObject(root)
    , m_root(root)
    , m_draft(draft)
{
    connect(
        &readProvider(openDialogsObserverProvider), &Notifier::changed, this, &TicketOverDialogChip::scheduleRender);
    // A new draft takes the chip away at once, so the capture never shows it.
    connect(&m_draft, &Notifier::changed, this, &TicketOverDialogChip::render);
}

// The chip is a child of the dialog, not of this object, so it must be removed here; the pointer
// is already null if the dialog went first.
TicketOverDialogChip::~TicketOverDialogChip() { delete m_chip; }

QPushButton* TicketOverDialogChip::chip() const { return m_chip; }

// The dialog on top is known only once its show has gone through.
void TicketOverDialogChip::scheduleRender()
{
    // Several changes in one pass of the event loop end in a single render.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before render(), so a change that rendering itself sets off can schedule another
        // pass.
        m_scheduled = false;
        render();
    });
}

void TicketOverDialogChip::render()
{
    // The window turning compact or wide again changes whether the chip is offered.
    if (QWidget* window = m_root->window(); window != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        m_window->installEventFilter(this);
    }
    auto* top = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // A drop-down panel is no dialog to open a ticket over.
    const bool wanted = top && top->isVisible() && top->windowType() != Qt::Popup && !m_draft.isActive()
        && !AppBreakpoints::isCompact(m_root) && readProvider(openDialogsObserverProvider).openCount() > 0;
    // A chip is never moved between dialogs: when another one comes on top, the old chip goes and
    // a new one is built below.
    if (!wanted || top != m_host) {
        delete m_chip;
        if (m_host)
            m_host->removeEventFilter(this);
        m_host = nullptr;
    }
    // A chip already on the right dialog is left as it is; resizes of the dialog place it again
    // through eventFilter().
    if (!wanted || m_chip)
        return;
    m_host = top;
    m_host->installEventFilter(this);
    m_chip = makeChip(top);
    connect(m_chip, &QPushButton::clicked, this,
        [this] { whileAlive(m_root, showCreateSupportTicketDialog(m_root), [](const std::optional<QString>&) {}); });
    // Placed before it is shown, so it doesn't appear first at the dialog's top-left corner.
    place();
    m_chip->show();
}

bool TicketOverDialogChip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        place();
    if (watched == m_window && event->type() == QEvent::Resize)
        scheduleRender();
    return QObject::eventFilter(watched, event);
}

void TicketOverDialogChip::place()
{
    if (!m_chip || !m_host)
        return;
    // No layout manages the chip, so it has to take its size before its height is used. In a
    // dialog 400 high, a chip 30 high lands at y = 400 - 12 - 30 = 358.
    m_chip->adjustSize();
    m_chip->move(chipGap, m_host->height() - chipGap - m_chip->height());
    m_chip->raise();
}

} // namespace oravela

#include "moc_ticket_over_dialog_chip.cpp"
