/*
 * Builds the main window and its tray icon, and decides what closing the window means.
 * initialize() runs once and comes first: until then the calls that need the window or tray do
 * nothing with them. With a tray, a close only hides the window and focusWindow() brings it back.
 * Without one, or after quit(), the close goes through and quitRequested tells the program to end.
 */
#include "core/desktop/desktop_service.h"

#include "core/desktop/brand_mark.h"
#include "core/desktop/desktop_window.h"
#include "core/desktop/installer_hooks.h"
#include "core/desktop/main_window_geometry.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace oravela {

const Provider<DesktopService> desktopServiceProvider { "desktopServiceProvider",
    [](ProviderScope&) { return createDesktopServiceImpl(); } };

std::unique_ptr<DesktopService> createDesktopServiceImpl(DesktopServiceOptions options)
{
    return std::make_unique<DesktopService>(std::move(options));
}

namespace {

const QString productName = QStringLiteral("Oravela");

QScreen* screenUnderPointer()
{
    // No screen lies under the pointer when its position falls outside them all; the primary
    // screen then stands in, and it too may be null.
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace

DesktopService::DesktopService(DesktopServiceOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

DesktopService::~DesktopService()
{
    // The window is a member and is destroyed after this body, so its last events must not reach a
    // filter that is already being torn down.
    if (m_window)
        m_window->removeEventFilter(this);
}

bool DesktopService::handleInstallerHooks(const QStringList& arguments) const
{
    return hasInstallerHookSwitch(arguments);
}

bool DesktopService::openInBrowser(const QUrl& url) { return QDesktopServices::openUrl(url); }

void DesktopService::initialize()
{
    // A second call would replace the window and build a second tray icon.
    if (m_initialized)
        return;
    m_initialized = true;
    recoverPreferences();
    prepareWindow();
    m_preventClose = true;
    // Installed once the window exists and before the tray is set up; from here each close request
    // passes through eventFilter().
    m_window->installEventFilter(this);
    setUpTray();
}

void DesktopService::recoverPreferences() const
{
    const QString folder
        = m_options.preferencesFolder.isEmpty() ? defaultPreferencesFolder() : m_options.preferencesFolder;
    recoverCorruptedSharedPreferencesFile(folder);
}

void DesktopService::prepareWindow()
{
    m_window = std::make_unique<DesktopWindow>();
    m_window->setObjectName(QStringLiteral("mainWindow"));
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_window->setWindowState(Qt::WindowNoState);
    // Placed before it is shown, so it does not first appear elsewhere and then jump.
    placeWindow();
    m_window->setWindowTitle(productName);
    m_window->setWindowIcon(programIcon());
    m_window->show();
    // Some platforms tell the frame's size only once the window is shown.
    const QWindow* handle = m_window->windowHandle();
    // If the first placing assumed no frame and the shown window reports a title bar of 30, the
    // geometry is worked out again with it; equal margins leave the window where it is.
    if (handle && handle->frameMargins() != m_placedWithFrame)
        placeWindow();
    m_window->activateWindow();
}

std::optional<QRect> DesktopService::availableArea() const
{
    // An area given in the options overrides the display's own.
    if (m_options.availableArea)
        return m_options.availableArea;
    if (const QScreen* screen = screenUnderPointer())
        return screen->availableGeometry();
    return std::nullopt;
}

// The usual size where the display has room for it; on a smaller display the window fills its free area
// rather than running off it, and its minimum size never exceeds that area.
void DesktopService::placeWindow()
{
    const std::optional<QRect> area = availableArea();
    if (!area) {
        // With no screen to measure, only the sizes are set and the position is left to the
        // platform.
        m_window->resize(windowSize);
        m_window->setMinimumSize(minimumWindowSize);
        return;
    }
    const QWindow* handle = m_window->windowHandle();
    // Before the native window exists there is no handle, so the margins count as zero. They are
    // kept for prepareWindow() to compare after showing.
    m_placedWithFrame = handle ? handle->frameMargins() : QMargins();
    const QRect geometry = mainWindowGeometry(*area, windowSize, m_placedWithFrame);
    // Set before the geometry, since a widget's minimum size would stretch a smaller one. Each
    // side is bounded by itself: a minimum of 800 by 600 against a geometry of 1000 by 560 becomes
    // 800 by 560.
    m_window->setMinimumSize(minimumWindowSize.boundedTo(geometry.size()));
    m_window->setGeometry(geometry);
}

void DesktopService::setUpTray()
{
    const bool available = m_options.trayAvailable.value_or(QSystemTrayIcon::isSystemTrayAvailable());
    // Without a tray m_tray stays null, which eventFilter() and showNotification() read as there
    // being none.
    if (!available)
        return;
    // Held by the service because a tray icon does not take ownership of its context menu.
    m_trayMenu = std::make_unique<QMenu>();
    m_trayMenu->addAction(QStringLiteral("Abrir Oravela"), this, &DesktopService::focusWindow);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QStringLiteral("Sair"), this, &DesktopService::quit);

    m_tray = new QSystemTrayIcon(programIcon(), this);
    m_tray->setToolTip(productName);
    m_tray->setContextMenu(m_trayMenu.get());
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons, such as the context click that opens the menu, must not raise the window.
        if (reason == QSystemTrayIcon::Trigger)
            focusWindow();
    });
    connect(m_tray, &QSystemTrayIcon::messageClicked, this, &DesktopService::focusWindow);
    m_tray->show();
}

void DesktopService::showNotification(const QString& title, const QString& body)
{
    // Without a tray the message is dropped silently.
    if (m_tray)
        m_tray->showMessage(title, body, QSystemTrayIcon::Information);
}

void DesktopService::focusWindow()
{
    if (!m_window)
        return;
    // A close with a tray leaves the window hidden, so raising alone would show nothing.
    if (!m_window->isVisible())
        m_window->show();
    // Clears just the minimised bit, so a window that was maximised comes back maximised.
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->activateWindow();
}

void DesktopService::quit()
{
    // Lowered before close(), otherwise the filter would treat this close like the user's own:
    // hide the window, or emit quitRequested a second time.
    m_preventClose = false;
    delete m_tray;
    m_tray = nullptr;
    if (m_window)
        m_window->close();
    Q_EMIT quitRequested();
}

void DesktopService::setWindowContent(QWidget* content)
{
    if (!m_window)
        return;
    // Adding it to the layout makes the window the content's parent, and so its owner.
    m_window->layout()->addWidget(content);
}

bool DesktopService::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window.get() || event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    // False lets the close event travel on to the window, which then really closes.
    if (!m_preventClose)
        return false;
    if (m_tray) {
        // Ignoring the event refuses the close, and returning true keeps it from the window; the
        // hidden window keeps its content for focusWindow().
        event->ignore();
        m_window->hide();
        return true;
    }
    // Nowhere to reopen the window from: closing it ends the program.
    Q_EMIT quitRequested();
    return false;
}

} // namespace oravela

#include "moc_desktop_service.cpp"
