#pragma once

#include "core/state/provider.h"

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace oravela {

struct DesktopServiceOptions
{
    // Folder of the preferences file repaired at start; empty: the application's data folder.
    QString preferencesFolder = {};
    // Whether the desktop has a notification area; unset: asked of the platform.
    std::optional<bool> trayAvailable = {};
    // The free area of the display the window opens on; unset: that of the display under the pointer.
    std::optional<QRect> availableArea = {};
};

// The program's gateway to the desktop: installer switches, the main window (size, place, title,
// closing to the tray), the tray icon and its menu, desktop notifications and bringing the window to the
// front. One instance per run, made first by the start-up and shared through desktopServiceProvider.
//
// Without a notification area closing the window ends the program, since nothing would be left to
// reopen or quit it.
class DesktopService : public QObject
{
    Q_OBJECT

public:
    static constexpr QSize windowSize { 1366, 860 };
    static constexpr QSize minimumWindowSize { 960, 640 };

    explicit DesktopService(DesktopServiceOptions options = {}, QObject* parent = nullptr);
    ~DesktopService() override;

    // True when the installer started the program to run a hook: the caller ends with exit code 0 and
    // does nothing else.
    bool handleInstallerHooks(const QStringList& arguments) const;

    // Repairs the preferences file, prepares and shows the main window, sets up the tray. Once per
    // instance; later calls do nothing.
    void initialize();

    // A desktop notification; a click on it brings the window to the front. Never fails; nothing happens
    // without a notification area.
    virtual void showNotification(const QString& title, const QString& body);
    // Shows, restores and focuses the main window.
    virtual void focusWindow();
    // Opens an outside address in the system browser; false when it could not.
    virtual bool openInBrowser(const QUrl& url);

    // The "Sair" action: the window really closes and the program ends.
    void quit();

    bool isInitialized() const { return m_initialized; }
    bool hasTray() const { return m_tray != nullptr; }
    QWidget* window() const { return m_window.get(); }
    QSystemTrayIcon* trayIcon() const { return m_tray; }
    // Puts the application's root widget into the main window (taking ownership).
    void setWindowContent(QWidget* content);

Q_SIGNALS:
    // The program must end (the user chose "Sair", or closed the window without a tray).
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recoverPreferences() const;
    void prepareWindow();
    void setUpTray();
    void placeWindow();
    std::optional<QRect> availableArea() const;

    DesktopServiceOptions m_options;
    bool m_initialized = false;
    bool m_preventClose = false;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QMenu> m_trayMenu;
    QSystemTrayIcon* m_tray = nullptr; // child of this service
    QMargins m_placedWithFrame;
};

// The instance of this run; the start-up overrides it with the one it made first.
extern const Provider<DesktopService> desktopServiceProvider;

std::unique_ptr<DesktopService> createDesktopServiceImpl(DesktopServiceOptions options = {});

} // namespace oravela
