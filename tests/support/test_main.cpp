// Test main of every test program: an offscreen QApplication in pt_BR with the program's widget style, then
// GoogleTest.

#include "core/theme/app_theme.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QTemporaryFile>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

QtMessageHandler defaultHandler = nullptr;

// Warnings that tell of a fault of the program rather than of the machine, so the test that meets one fails:
// a name missing from assets/icons draws an empty square where the user expects a sign (the registry warns
// once per name and program, so it fails the first test that meets it), and a network reply ended twice
// (aborted or failed once more after it had failed) means some path still acts on a reply that is over.
bool failsTheTest(QtMsgType type, const QString& text)
{
    return type == QtWarningMsg
        && (text.startsWith(QLatin1String("No icon named"))
            || text.contains(QLatin1String("Internal problem, this method must only be called once")));
}

void failOnFaultWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (failsTheTest(type, text))
        ADD_FAILURE() << text.toStdString();
    if (defaultHandler)
        defaultHandler(type, context, text);
}

// A test may end with a mouse button held: a press whose release went to a menu or dialog it closed. Qt keeps
// the button held for the next test, where the program reads it as a drag still going on (a format painter
// waits for its end), so that test's outcome would hang on which test ran before it.
class ReleaseHeldButtons : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        const Qt::MouseButtons held = QGuiApplication::mouseButtons();
        if (held == Qt::NoButton)
            return;
        QWindow window;
        window.resize(1, 1);
        for (const Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton }) {
            if (held.testFlag(button))
                QTest::mouseRelease(&window, button);
        }
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // One 1366x768 screen, the smallest the program is laid out for, rather than the offscreen default of
    // 800x600: dialogs are fitted to the screen, so a test window larger than it would squeeze them.
    QTemporaryFile screenConfig;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform == "offscreen") && screenConfig.open()) {
        screenConfig.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1366, "height": 768,
            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screenConfig.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screenConfig.fileName()));
    } else if (platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication application(argc, argv);
    oravela::AppTheme::useWidgetStyle();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseHeldButtons);
    defaultHandler = qInstallMessageHandler(failOnFaultWarnings);
    const int result = RUN_ALL_TESTS();
    // The last test's windows and the deletions it queued would otherwise outlive the application and
    // read as leaks, depending on how far the machine's load let them get.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows.append(window);
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    // A coroutine waiting on a dialog those windows held resumes on a later turn: give it that turn, or its
    // frame would outlive the application.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
