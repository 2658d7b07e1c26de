/*
 * Runs the update checks on a timer and keeps one banner placed over the host. A controller change
 * may create the banner; that change, the recording flag, the host's events, the watched surfaces
 * and the banner's own content all lead to placeBanner, which decides afresh whether it shows and
 * where.
 */
#include "features/update/update_scope.h"

#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/state/recording_session_flag.h"
#include "core/time/app_clock.h"
#include "core/update/update_controller.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/foundation/floating_clearance.h"
#include "features/update/update_banner.h"
#include "features/update/update_controller_provider.h"

#include <QEvent>
#include <QWidget>

namespace oravela {

using namespace std::chrono_literals;

UpdateScope::UpdateScope(QWidget* host)
    : QObject(host)
    , m_host(host)
    , m_controller(readProvider(updateControllerProvider))
    , m_recording(readProvider(recordingSessionOpenProvider))
{
    // The banner is built when a release is first offered: most runs never show it.
    connect(&m_controller, &Notifier::changed, this, [this] {
        if (!m_banner && !m_dismissed && m_controller.state().hasUpdate())
            createBanner();
        placeBanner();
    });
    connect(&m_recording, &Notifier::changed, this, &UpdateScope::placeBanner);
    host->installEventFilter(this);
    placeBanner();

    // The six hours count from here, not from the first check. The inner lambda's reference is to
    // the clock itself, so it stays valid after this constructor returns.
    AppClock& clock = readProvider(appClockProvider);
    m_periodicCheck = clock.start(6h, TimerRepeat::periodic, [this] { check(); });
    afterNextFrame(this, [this, &clock] { m_firstCheck = clock.start(5s, TimerRepeat::once, [this] { check(); }); });
}

// Defined here because the header only declares the watch and timer classes, and unique_ptr needs
// the complete types to delete them.
UpdateScope::~UpdateScope() = default;

void UpdateScope::check()
{
    whileAlive(this, m_controller.checkForUpdates(), [] {});
}

void UpdateScope::createBanner()
{
    m_banner = new UpdateBanner(
        m_controller,
        [this] {
            m_dismissed = true;
            placeBanner();
        },
        m_host);
    connect(m_banner, &UpdateBanner::contentChanged, this, &UpdateScope::placeBanner);
    m_hostWatch = std::make_unique<FloatingSurfaceWatch>(m_host);
    // Each report of the watch runs placeBanner, which moves and shows the banner, so the banner
    // itself is left out.
    m_hostWatch->ignore(m_banner);
    connect(m_hostWatch.get(), &FloatingSurfaceWatch::changed, this, &UpdateScope::placeBanner);
}

void UpdateScope::placeBanner()
{
    const bool visible = m_banner && !m_dismissed && !m_recording.isOpen() && m_banner->hasContent();
    if (!visible) {
        if (m_banner)
            m_banner->hide();
        return;
    }
    // A host of 1280 by 800 and a card 120 high give width 360 and the corner at 904, 664. At a
    // host width of 300 the card shrinks to 268, and below 32 the width stops at 0. heightForWidth
    // is -1 when the layout has no such height, hence the size hint.
    const int width = qMax(0, qMin(UpdateBanner::maximumWidth, m_host->width() - 2 * bannerMargin));
    const int forWidth = m_banner->heightForWidth(width);
    const int height = forWidth > 0 ? forWidth : m_banner->sizeHint().height();
    const QRect corner(m_host->width() - bannerMargin - width, m_host->height() - bannerMargin - height, width, height);
    m_banner->setGeometry(placeClearOf(m_host, m_host,
        { .wanted = corner, .bounds = m_host->rect(), .slides = { FloatingSlide::up, FloatingSlide::left } },
        { m_banner }));
    // The card floats over the content like a notice: the pages keep the whole window.
    m_banner->raise();
    m_banner->show();
}

bool UpdateScope::eventFilter(QObject* watched, QEvent* event)
{
    // A child added later would be stacked above the banner, so placing it again also raises it.
    // The banner's own arrival in the host finds m_banner still null and does nothing.
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
        placeBanner();
    return QObject::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_update_scope.cpp"
