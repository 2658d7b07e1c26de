/*
 * Shows a short message at the foot of a dialog or of the root overlay, one bar per host at a
 * time. show() picks the host, sends an older bar away, places and announces the new one, and
 * starts the timer that ends in leave(). While the bar lives, place() runs again whenever the host
 * is resized or the surface watch reports a change.
 */
#include "core/widgets/notices/app_snack_bar.h"

#include "core/state/provider_scope.h"
#include "core/widgets/foundation/floating_clearance.h"
#include "core/widgets/notices/app_notice_clock.h"
#include "core/widgets/notices/app_overlay.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace oravela {

namespace {

constexpr int snackBarMargin = 16;
constexpr int snackBarMaxWidth = 560;
constexpr int snackBarMinHeight = 48;

void runOnNoticeClock(std::chrono::milliseconds delay, QObject* owner, std::function<void()> callback)
{
    if (ProviderScope::hasCurrent())
        readProvider(appNoticeClockProvider).singleShot(delay, owner, std::move(callback));
    else
        QTimer::singleShot(delay, owner, std::move(callback));
}

} // namespace

AppSnackBar::AppSnackBar(QWidget* host, const QString& message)
    : QFrame(host)
    , m_text(new QLabel(message, this))
{
    setObjectName(QStringLiteral("appSnackBar"));
    setAccessibleName(message);
    // Nothing to press on it: clicks reach the control under it, and the keyboard stays where the user is.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(snackBarMinHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    m_text->setObjectName(QStringLiteral("appSnackBarMessage"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    row->addWidget(m_text);
    host->installEventFilter(this);
    m_watch = std::make_unique<FloatingSurfaceWatch>(host);
    m_watch->ignore(this);
    connect(m_watch.get(), &FloatingSurfaceWatch::changed, this, &AppSnackBar::place);
}

AppSnackBar::~AppSnackBar() = default;

QWidget* AppSnackBar::hostOf(QWidget* context)
{
    if (!context)
        return nullptr;
    AppOverlay* overlay = AppOverlay::rootOf(context);
    QWidget* window = context->window();
    // True for a window with a parent that does not itself hold the overlay, such as a dialog over
    // the main window. If that window is hidden, the bar goes to the overlay instead, which may be
    // null.
    const bool overMainWindow = window->parentWidget() != nullptr && (!overlay || window != overlay->window());
    if (overMainWindow && window->isVisible())
        return window;
    return overlay;
}

AppSnackBar* AppSnackBar::shownOn(const QWidget* host)
{
    if (!host)
        return nullptr;
    for (AppSnackBar* bar : host->findChildren<AppSnackBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A bar that has left stays a child until the event loop deletes it, so hidden ones are
        // passed over.
        if (!bar->isHidden())
            return bar;
    }
    return nullptr;
}

AppSnackBar* AppSnackBar::show(QWidget* context, const QString& message, std::chrono::milliseconds duration)
{
    QWidget* host = hostOf(context);
    if (!host)
        return nullptr;
    if (AppSnackBar* older = shownOn(host))
        older->leave();
    auto* bar = new AppSnackBar(host, message);
    // Placed before it is shown, so it does not appear first at the host's corner.
    bar->place();
    // Qualified because the static show() hides the inherited one.
    bar->QWidget::show();
    bar->raise();
    // The bar never takes the focus, so assistive technology learns of it through this alert.
    QAccessibleEvent told(bar, QAccessible::Alert);
    QAccessible::updateAccessibility(&told);
    // The bar owns its timer: one replaced early and deleted gets no late call.
    runOnNoticeClock(duration, bar, [bar] { bar->leave(); });
    return bar;
}

QString AppSnackBar::message() const { return m_text->text(); }

void AppSnackBar::leave()
{
    // isHidden() is true only after an explicit hide, so a bar whose window is not visible is
    // still deleted when its time ends.
    if (isHidden())
        return;
    hide();
    deleteLater();
}

bool AppSnackBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

// At the foot, centred; just above the fixed controls of the foot (a dialog's buttons) when they leave room
// there, else where asked, letting the clicks through; never up over the middle of the page. What scrolls
// (a list's rows) it may lie over: the user brings that into view with the scroll.
void AppSnackBar::place()
{
    QWidget* host = parentWidget();
    if (!host)
        return;
    const int width = std::max(0, std::min(snackBarMaxWidth, host->width() - 2 * snackBarMargin));
    const int height = std::max(snackBarMinHeight, heightForWidth(width));
    const QRect wanted((host->width() - width) / 2, host->height() - snackBarMargin - height, width, height);
    // The bar may rise by two of its own heights at most. In a 1000 x 700 host a 48 px bar wants
    // its top at 636, highest is 540, and the bounds run from there to the host's foot.
    const int highest = std::max(0, wanted.top() - 2 * height);
    const QRect foot(0, highest, host->width(), host->height() - highest);
    QList<const QWidget*> ignored { this };
    // The viewports are ignored, not the scroll areas themselves.
    for (const QAbstractScrollArea* area : host->findChildren<QAbstractScrollArea*>())
        ignored.append(area->viewport());
    setGeometry(
        placeClearOf(host, host, { .wanted = wanted, .bounds = foot, .slides = { FloatingSlide::up } }, ignored));
}

} // namespace oravela

#include "moc_app_snack_bar.cpp"
