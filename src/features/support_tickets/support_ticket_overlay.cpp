/*
 * Shows the minimised draft as a bar in the corner of the parent widget and keeps it placed as the
 * parent resizes or page content changes. Each change of the draft runs `render`, which decides
 * whether the bar shows and then calls `place` to size the overlay to it. The bar's buttons and
 * those of the layer over dialogs lead to the same two actions: capturing the screen into the
 * draft, or reopening the composer. A capture in progress hides the bar through a flag that
 * `render` reads.
 */
#include "features/support_tickets/support_ticket_overlay.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/widgets/foundation/floating_clearance.h"
#include "features/support_tickets/support_ticket_composer.h"
#include "features/support_tickets/support_ticket_draft.h"
#include "features/support_tickets/support_ticket_shots.h"
#include "features/support_tickets/widgets/ticket_draft_bar.h"
#include "features/support_tickets/widgets/ticket_over_dialog_layer.h"

#include <QEvent>
#include <QPushButton>

namespace oravela {

namespace {

constexpr int edgeGap = 12;

} // namespace

SupportTicketOverlay::SupportTicketOverlay(QWidget* parent)
    : QWidget(parent)
    , m_draft(readProvider(supportTicketDraftProvider))
    , m_overDialog(new TicketOverDialogLayer(this, m_draft))
{
    setObjectName(QStringLiteral("supportTicketOverlay"));
    connect(&m_draft, &Notifier::changed, this, &SupportTicketOverlay::render);
    connect(m_overDialog, &TicketOverDialogLayer::attachRequested, this, &SupportTicketOverlay::attach);
    connect(m_overDialog, &TicketOverDialogLayer::backRequested, this, &SupportTicketOverlay::back);
    // The parent's resizes arrive through this filter; `event` moves it when the parent changes.
    if (parent)
        parent->installEventFilter(this);
    // A draft may already be minimised when the overlay is created, and no signal would tell of
    // it.
    render();
}

SupportTicketOverlay::~SupportTicketOverlay() = default;

QWidget* SupportTicketOverlay::bar() const { return m_bar; }

// The accessors of the bar's parts answer null as long as no bar was built.
ElidedLabel* SupportTicketOverlay::barText() const { return m_bar ? m_bar->text() : nullptr; }

QPushButton* SupportTicketOverlay::attachButton() const { return m_bar ? m_bar->attachButton() : nullptr; }

QPushButton* SupportTicketOverlay::backButton() const { return m_bar ? m_bar->backButton() : nullptr; }

QPushButton* SupportTicketOverlay::overDialogChip() const { return m_overDialog->chip(); }

TicketDraftBar* SupportTicketOverlay::overDialogBar() const { return m_overDialog->bar(); }

// Made the first time a draft waits: most runs never show it, and it would be styled with the window.
void SupportTicketOverlay::buildBar()
{
    m_bar = new TicketDraftBar(this);
    connect(m_bar, &TicketDraftBar::attachRequested, this, &SupportTicketOverlay::attach);
    connect(m_bar, &TicketDraftBar::backRequested, this, &SupportTicketOverlay::back);
}

// The capture shows the screen as it is, without the bar that asked for it; the annotator that follows is
// no dialog to attach from.
void SupportTicketOverlay::attach()
{
    QWidget* context = rootContext();
    // The flag stays set until the annotator has closed too, so changes of the draft meanwhile do
    // not bring the bar back.
    m_capturing = true;
    m_overDialog->setCapturing(true);
    // Runs on success and on failure alike; otherwise a failed capture would leave the bar hidden
    // for good.
    const auto done = [this] {
        m_capturing = false;
        m_overDialog->setCapturing(false);
        render();
    };
    whileAlive(this, captureSupportTicketShot(context, &m_draft), done, [done](std::exception_ptr) { done(); });
}

void SupportTicketOverlay::back()
{
    QWidget* context = rootContext();
    // Tied to the window and not to the overlay. The ticket's number is not needed here.
    whileAlive(context, showCreateSupportTicketDialog(context), [](const std::optional<QString>&) {});
}

QWidget* SupportTicketOverlay::rootContext() { return parentWidget() ? parentWidget() : this; }

bool SupportTicketOverlay::event(QEvent* event)
{
    // At this event `parentWidget` is still the old parent, so the filter comes off the right
    // widget.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange && parentWidget()) {
        parentWidget()->installEventFilter(this);
        // The watch was made for the old parent's surface; `place` makes a new one if the bar
        // shows.
        m_watch.reset();
        place();
    }
    return QWidget::event(event);
}

bool SupportTicketOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void SupportTicketOverlay::render()
{
    const bool shown = m_draft.isActive() && m_draft.isMinimized() && !m_capturing;
    // With no bar built and none needed, the overlay only shrinks to nothing, and the bar is not
    // created just to be hidden.
    if (!m_bar && !shown) {
        place();
        return;
    }
    if (!m_bar)
        buildBar();
    m_bar->setShotCount(m_draft.shots().size());
    // Must come before `place`, which reads the bar's visibility to choose between a rectangle and
    // none.
    m_bar->setVisible(shown);
    place();
}

// Only the bar's own rectangle is taken, so the page around it keeps its clicks; from the bottom-left corner
// it moves aside, off the page's controls.
void SupportTicketOverlay::place()
{
    // `isVisibleTo` asks about the bar within the overlay, so it holds even if the overlay itself
    // is not on screen yet. An empty geometry leaves all clicks to the page.
    if (!m_bar || !m_bar->isVisibleTo(this) || !parentWidget()) {
        m_watch.reset();
        setGeometry(0, 0, 0, 0);
        return;
    }
    QWidget* surface = parentWidget();
    if (!m_watch) {
        m_watch = std::make_unique<FloatingSurfaceWatch>(surface);
        // The overlay moves itself below, and the watch's signal leads back here, so it is left
        // out of what is watched.
        m_watch->ignore(this);
        connect(m_watch.get(), &FloatingSurfaceWatch::changed, this, &SupportTicketOverlay::place);
    }
    // The gap is kept on both sides: a surface 300 wide allows a bar of at most 276. The height is
    // in practice unlimited.
    const QSize size = m_bar->sizeHint().boundedTo(QSize(std::max(0, surface->width() - 2 * edgeGap), 1 << 16));
    // On a surface 800 high, a bar 40 high starts at y = 800 - 12 - 40 = 748.
    const QRect corner(QPoint(edgeGap, surface->height() - edgeGap - size.height()), size);
    const QRect placed = placeClearOf(surface, surface,
        { .wanted = corner, .bounds = surface->rect(), .slides = { FloatingSlide::right, FloatingSlide::up } },
        { this });
    // The bar fills the overlay in the overlay's own coordinates; the overlay takes the place
    // found on the surface.
    m_bar->setGeometry(QRect(QPoint(0, 0), placed.size()));
    setGeometry(placed);
    raise();
}

} // namespace oravela

#include "moc_support_ticket_overlay.cpp"
