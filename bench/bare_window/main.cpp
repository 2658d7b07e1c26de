// Baseline of the start-up benchmark: a bare Qt Widgets window that quits after its first frame when
// ORAVELA_QUIT_AFTER_FIRST_FRAME is set, like the program does.

#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Oravela"));
    window.resize(1366, 860);
    window.show();
    if (qEnvironmentVariableIsSet("ORAVELA_QUIT_AFTER_FIRST_FRAME"))
        QTimer::singleShot(0, &application, &QApplication::quit);
    return QApplication::exec();
}
