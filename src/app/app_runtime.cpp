#include "app/app_runtime.h"

#include "app/app_screens.h"
#include "app/oravela_app.h"
#include "core/api/api_config.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/session_interceptors.h"
#include "core/api/tls_start.h"
#include "core/config/build_config.h"
#include "core/desktop/desktop_service.h"
#include "core/device/device_orientation_preference.h"
#include "core/diagnostics/crash_reporter.h"
#include "core/storage/editor_draft_sweeper.h"
#include "core/storage/preferences.h"
#include "core/theme/app_theme.h"
#include "core/theme/document_fonts.h"
#include "core/theme/font_database_warm_up.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/intro_splash.h"
#include "core/widgets/foundation/rendered_icon_store.h"
#include "features/auth/legal_acceptance_prompt.h"
#include "features/patients/recent_patients_notifier.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

namespace oravela {

namespace {

constexpr QRgb introBackground = 0xFFFBF9F4;

// Qt's own Portuguese texts for standard buttons and dialogs, and pt_BR formats everywhere.
void useBrazilianPortuguese(QObject* owner)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brazil);
    auto* translator = new QTranslator(owner);
    if (translator->load(
            brazil, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace

AppRuntime::AppRuntime(std::unique_ptr<DesktopService> desktop, ProgramOptions options)
    : m_fontWarmUp(std::make_unique<FontDatabaseWarmUp>())
    , m_options(std::move(options))
    , m_desktop(std::move(desktop))
{
    startCrashReporting();
    buildScope();
    // Over https the service's first requests need Qt's TLS start: begun on its thread while the rest starts. Over a
    // plain address only the realtime socket of a session needs it, and begins it itself.
    if (m_scope->read(apiConfigProvider).origin.scheme() == u"https")
        m_scope->read(tlsStartProvider).begin();
    prepareServices();
    mount();
}

AppRuntime::~AppRuntime()
{
    // Screens go before the services they read.
    delete m_app;
    m_installed.reset();
    m_scope.reset();
    m_desktop.reset();
    m_crashReporter.reset();
}

void AppRuntime::startCrashReporting()
{
    m_crashReporter = std::make_unique<CrashReporter>();
    m_crashReporter->installErrorHooks();
    m_crashReporter->start(CrashReportOptions { .dsn = BuildConfig::crashDsn(),
        .environment = QStringLiteral("production"),
        .release = BuildConfig::releaseId(),
        .tracesSampleRate = 0.0,
        .pendingFolder = m_options.dataFolder });
}

// One after the other, each done before the next starts.
void AppRuntime::prepareServices()
{
    AppTheme::useWidgetStyle();
    m_scope->read(deviceOrientationPreferenceProvider).initialize();
    m_desktop->initialize();
    // The guarded picker is there before any screen picks a file.
    m_scope->read(filePickerProvider);
    // What a session leaves on this computer listens for its end from the start, so a logout clears it even
    // in a run that never read it.
    m_scope->read(recentPatientsProvider);
    m_scope->read(editorDraftSweeperProvider);
    useBrazilianPortuguese(this);
}

// The scope is only made here: its services are built when first read, the preferences after their repair.
void AppRuntime::buildScope()
{
    m_scope = std::make_unique<ProviderScope>();
    m_scope->overrideWithValue(desktopServiceProvider, *m_desktop);
    m_scope->overrideWithValue(crashReporterProvider, *m_crashReporter);
    if (!m_options.dataFolder.isEmpty()) {
        const QString path = preferencesFilePath(m_options.dataFolder);
        m_scope->overrideWith(
            preferencesProvider, [path](ProviderScope&) { return std::make_unique<Preferences>(path); });
    }
    // The icons a run drew come back from a file of the user's cache folder (the data folder when given).
    m_scope->overrideWith(renderedIconStoreProvider, [dataFolder = m_options.dataFolder](ProviderScope&) {
        const QString folder
            = dataFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) : dataFolder;
        return std::make_unique<RenderedIconStore>(folder + QStringLiteral("/rendered-icons"));
    });
    m_scope->overrideWith(legalAcceptancePromptProvider,
        [](ProviderScope&) { return std::make_unique<LegalAcceptancePrompt>(showLegalAcceptancePrompt); });
    if (m_options.configureScope)
        m_options.configureScope(*m_scope);
    m_installed = std::make_unique<ProviderScope::Installed>(*m_scope);
    // The keychain answers on a thread of its own: asked now, the stored session is known by the time the
    // window is built rather than a wait after it.
    m_scope->read(secureStorageProvider).prefetch(SecureKeys::authToken);
}

void AppRuntime::mount()
{
    // Checks now that every route has its screen, rather than on the first visit of a broken one.
    m_scope->read(screenRegistryProvider);

    // Built inside the window where it stays: a tree built apart and then moved in is styled again, widget by
    // widget, at each move (the splash into the window, the application into the splash, the layers into it).
    auto* splash = new IntroSplash(
        QColor::fromRgba(introBackground), QStringLiteral("assets/intro/intro.mp4"), m_desktop->window());
    m_desktop->setWindowContent(splash);
    m_app = new OravelaApp(splash);
    splash->setChild(m_app);
    addFeatureAppLayers(*m_app);
    connect(m_app, &OravelaApp::routedContentDrawn, this, &AppRuntime::routedContentDrawn);
    // The office families of documents load once the first page is up, off the start-up's path, and the icons
    // drawn for it are kept.
    connect(
        m_app, &OravelaApp::routedContentDrawn, this,
        [this] {
            QTimer::singleShot(std::chrono::seconds(3), this, [this] {
                m_scope->read(documentFontsProvider).ensureAll();
                // Kept now too, for a run that never ends cleanly; the rest is kept as the scope ends.
                m_scope->read(renderedIconStoreProvider).save();
            });
        },
        Qt::SingleShotConnection);
}

} // namespace oravela

#include "moc_app_runtime.cpp"
