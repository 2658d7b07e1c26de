#include "app/oravela_app.h"

#include "app/root_content_source.h"
#include "core/device/screen_capture.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_theme.h"
#include "core/theme/state/organization_branding_notifier.h"
#include "core/widgets/foundation/app_bootstrap_splash.h"
#include "core/widgets/foundation/app_scroll_behavior.h"
#include "core/widgets/foundation/reliable_selection_area.h"
#include "core/widgets/foundation/text_area_tab_keys.h"
#include "core/widgets/notices/app_overlay.h"
#include "features/update/force_update_gate.h"
#include "features/update/update_scope.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace oravela {

namespace {

constexpr std::chrono::milliseconds waitingScreenDelay(200);

// The branding follows the session from before the routed content's source does: when a restore ends, it asks for
// the clinic's settings ahead of the first page, which is built on the same signal, and the welcome line comes in
// with the page's loads instead of a frame after them.
RootContentSource& sourceAfterBranding()
{
    readProvider(accentPresetProvider);
    return readProvider(rootContentSourceProvider);
}

} // namespace

OravelaApp::OravelaApp(QWidget* parent)
    : QWidget(parent)
    , m_source(sourceAfterBranding())
    , m_overlay(new AppOverlay(this))
{
    setObjectName(QStringLiteral("oravelaApp"));
    setWindowTitle(QStringLiteral("Oravela"));
    setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The theme follows the user's preferences from here on.
    readProvider(appThemeProvider);
    (new AppScrollBehavior(this))->install();
    (new TextAreaTabKeys(this))->install();

    m_overlay->setObjectName(QStringLiteral("rootOverlay"));
    m_overlay->setAutoFillBackground(true);
    // Screen captures (support tickets) photograph the pages, notices and the update card, never the app-level layers.
    readProvider(screenCaptureProvider).setBoundary(captureArea());
    if (m_source.isRestoring()) {
        // Most restores end within a few frames: a waiting screen shown for those would only flash (and
        // delay the first page by its own frame).
        QTimer::singleShot(waitingScreenDelay, this, &OravelaApp::showWaitingScreen);
        connect(&m_source, &RootContentSource::restoreEnded, this, &OravelaApp::showRoutedContent,
            Qt::SingleShotConnection);
    } else {
        showRoutedContent();
    }
    // Over the waiting screen and the routed pages alike, and in what a screen capture shows.
    new UpdateScope(m_overlay);
}

OravelaApp::~OravelaApp() = default;

QWidget* OravelaApp::captureArea() const { return m_overlay; }

void OravelaApp::addAppLevelLayer(QWidget* layer)
{
    // A layer that hid itself has nothing to show yet and shows itself when it has: shown, a window-sized layer
    // would be walked by every paint.
    const bool hidden = layer->isHidden() && layer->testAttribute(Qt::WA_WState_ExplicitShowHide);
    layer->setParent(this);
    layer->raise();
    if (!hidden)
        layer->show();
}

void OravelaApp::showWaitingScreen()
{
    if (!m_routedContent)
        m_overlay->setContent(new AppBootstrapSplash());
}

void OravelaApp::showRoutedContent()
{
    if (m_routedContent)
        return;
    // Every page's text can be selected and copied. The area is in place before the page is built into it, so
    // nothing built is moved (and styled again) afterwards.
    auto* gate = new ForceUpdateGate;
    auto* selection = new ReliableSelectionArea(gate, std::nullopt, m_overlay);
    QWidget* content = m_source.createRoutedContent(gate);
    if (!content)
        content = new QWidget(gate);
    gate->setChild(content);
    m_routedContent = content;
    // The routed page usually covers the content box entirely, and Qt then paints only the page: watch
    // every paint until one lands inside the routed content.
    qApp->installEventFilter(this);
    m_overlay->setContent(selection);
}

void OravelaApp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(contentsRect());
}

void OravelaApp::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ContentsRectChange)
        m_overlay->setGeometry(contentsRect());
}

bool OravelaApp::isInsideRoutedContent(const QObject* object) const
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && m_routedContent && (widget == m_routedContent || m_routedContent->isAncestorOf(widget));
}

bool OravelaApp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !m_routedDrawn && isInsideRoutedContent(watched)) {
        m_routedDrawn = true;
        qApp->removeEventFilter(this);
        // Told after the paint has reached the window.
        QTimer::singleShot(0, this, &OravelaApp::routedContentDrawn);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_oravela_app.cpp"
