// The widget kit's gallery: every kit widget in its states, light or dark. With `--screenshots DIR` it
// writes the gallery and the kit's dialogs and menus as PNG files offscreen and exits.

#include "core/api/api_config.h"
#include "core/api/cached_secure_storage.h"
#include "core/diagnostics/crash_reporter.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/theme/app_theme.h"
#include "features/patients/state/latest_patients.h"

#include "agenda_gallery_window.h"
#include "agenda_screenshots.h"
#include "gallery_window.h"
#include "screenshot_job.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoro/QCoroTask>
#include <QLocale>
#include <QTemporaryDir>

#include <cstring>

using namespace oravela;

namespace {

// Screenshots need no screen; the option is read before the application object picks its platform.
bool wantsScreenshots(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshots") == 0)
            return true;
    }
    return false;
}

// No service and no keychain behind the gallery: a fixed list of latest patients, a session kept in
// memory, and an address nothing answers, so a search typed here fails quietly.
void useGalleryDemoServices(ProviderScope& scope)
{
    scope.overrideWith(latestPatientsProvider, [](ProviderScope&) {
        return std::make_unique<LatestPatients>([]() -> QCoro::Task<JsonList> {
            JsonList patients;
            for (const char* name : { "Maria Aparecida da Silva", "José Carlos Pereira", "Ana Beatriz Souza" })
                patients.append(QJsonObject { { "id", patients.size() + 1 }, { "full_name", QString::fromUtf8(name) },
                    { "birth_date", "1988-04-12" } });
            co_return patients;
        });
    });
    scope.overrideWith(secureStorageProvider, [](ProviderScope& inner) {
        return std::make_unique<CachedSecureStorage>(
            std::make_unique<MemorySecureStore>(), &inner.read(crashReporterProvider));
    });
    scope.overrideWith(apiConfigProvider, [](ProviderScope&) {
        return std::make_unique<ApiConfig>(ApiConfig { QUrl(QStringLiteral("http://127.0.0.1:9")) });
    });
}

} // namespace

int main(int argc, char* argv[])
{
    if (wantsScreenshots(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication application(argc, argv);
    AppTheme::useWidgetStyle();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Galeria do kit de widgets"));
    parser.addHelpOption();
    const QCommandLineOption screenshots(QStringLiteral("screenshots"),
        QStringLiteral("Grava as imagens da galeria em <pasta> e sai."), QStringLiteral("pasta"));
    parser.addOption(screenshots);
    const QCommandLineOption agenda(QStringLiteral("agenda"), QStringLiteral("Mostra as vistas da agenda."));
    parser.addOption(agenda);
    parser.process(application);

    // The gallery's theme choice stays out of the user's own preferences.
    QTemporaryDir preferencesFolder;
    ProviderScope scope;
    const QString preferences = preferencesFilePath(preferencesFolder.path());
    scope.overrideWith(
        preferencesProvider, [preferences](ProviderScope&) { return std::make_unique<Preferences>(preferences); });
    useGalleryDemoServices(scope);
    const ProviderScope::Installed installed(scope);
    readProvider(appThemeProvider);

    if (parser.isSet(agenda)) {
        gallery::AgendaGalleryWindow agendaWindow;
        agendaWindow.resize(1400, 900);
        agendaWindow.show();
        if (!parser.isSet(screenshots))
            return QApplication::exec();
        QCoro::connect(gallery::writeAgendaScreenshots(&agendaWindow, parser.value(screenshots)), &application,
            [](int failures) { QCoreApplication::exit(failures == 0 ? 0 : 1); });
        return QApplication::exec();
    }

    gallery::GalleryWindow window;
    window.resize(1500, 1100);
    if (!parser.isSet(screenshots)) {
        window.show();
        return QApplication::exec();
    }
    window.show();
    QCoro::connect(gallery::writeScreenshots(&window, parser.value(screenshots)), &application,
        [](int failures) { QCoreApplication::exit(failures == 0 ? 0 : 1); });
    return QApplication::exec();
}
