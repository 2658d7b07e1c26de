// Baseline of the start-up benchmark: a bare Qt Widgets window that, when ORAVELA_QUIT_AFTER_FIRST_FRAME is
// set, quits once its first frame has been painted, like the program does after its first routed frame.

#include "core/utils/first_frame_moment.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace {

void reportFirstFrameAndQuit()
{
    oravela::printFirstFrameMoment();
    QApplication::quit();
}

class FirstFrameQuit : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the paint has reached the window, as the program does.
            QTimer::singleShot(0, qApp, &reportFirstFrameAndQuit);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Oravela"));
    window.resize(1366, 860);
    FirstFrameQuit quitAfterFirstFrame;
    if (qEnvironmentVariableIsSet("ORAVELA_QUIT_AFTER_FIRST_FRAME"))
        window.installEventFilter(&quitAfterFirstFrame);
    window.show();
    return QApplication::exec();
}
