// Test main of every test program: an offscreen QApplication in pt_BR with the program's widget style, then
// GoogleTest.

#include "core/theme/app_theme.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication application(argc, argv);
    oravela::AppTheme::useWidgetStyle();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The last test's windows and the deletions it queued would otherwise outlive the application and
    // read as leaks, depending on how far the machine's load let them get.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows.append(window);
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    return result;
}
