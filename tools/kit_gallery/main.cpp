// The widget kit's gallery: every kit widget in its states, light or dark. With `--screenshots DIR` it
// writes the gallery and the kit's dialogs and menus as PNG files offscreen and exits.

#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/theme/app_theme.h"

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
    parser.process(application);

    // The gallery's theme choice stays out of the user's own preferences.
    QTemporaryDir preferencesFolder;
    ProviderScope scope;
    const QString preferences = preferencesFilePath(preferencesFolder.path());
    scope.overrideWith(
        preferencesProvider, [preferences](ProviderScope&) { return std::make_unique<Preferences>(preferences); });
    const ProviderScope::Installed installed(scope);
    readProvider(appThemeProvider);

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
