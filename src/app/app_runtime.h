#pragma once

#include "app/oravela_app.h"
#include "core/state/provider_scope.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace oravela {

class CrashReporter;
class DesktopService;
class FontDatabaseWarmUp;

struct ProgramOptions
{
    // Folder of the preferences file; empty: the application's data folder.
    QString dataFolder = {};
    // Whether the desktop has a notification area; unset: asked of the platform.
    std::optional<bool> trayAvailable = {};
    // The free area of the display the window opens on; unset: asked of the platform.
    std::optional<QRect> availableArea = {};
    // Last changes to the run's scope before anything reads it (tests override providers here).
    std::function<void(ProviderScope&)> configureScope = {};
};

// Everything one run of the program keeps alive, built in start-up order: the desktop service, the crash
// reporter, the provider scope (installed as current; its services are built when first read), the
// start-up services and the root application in the main window.
// Destroyed in the reverse order: window first, then the scope's services, then the desktop service.
class AppRuntime : public QObject
{
    Q_OBJECT

public:
    AppRuntime(std::unique_ptr<DesktopService> desktop, ProgramOptions options);
    ~AppRuntime() override;

    DesktopService& desktop() const { return *m_desktop; }
    CrashReporter& crashReporter() const { return *m_crashReporter; }
    ProviderScope& scope() const { return *m_scope; }
    OravelaApp* app() const { return m_app; }

Q_SIGNALS:
    // The login route (or whatever the routed content is) has been drawn for the first time.
    void routedContentDrawn();

private:
    void startCrashReporting();
    void buildScope();
    void prepareServices();
    void mount();

    // First, so that it is waited for last.
    std::unique_ptr<FontDatabaseWarmUp> m_fontWarmUp;
    ProgramOptions m_options;
    std::unique_ptr<DesktopService> m_desktop;
    std::unique_ptr<CrashReporter> m_crashReporter;
    std::unique_ptr<ProviderScope> m_scope;
    std::unique_ptr<ProviderScope::Installed> m_installed;
    QPointer<OravelaApp> m_app;
};

} // namespace oravela
