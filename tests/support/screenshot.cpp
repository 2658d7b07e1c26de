#include "screenshot.h"

#include "wait_for.h"
#include "widget_driver.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>
#include <chrono>

namespace oravela::tests {

QString grabToPng(QWidget* widget, const QString& name)
{
    // The widget is painted either way: a paint that fails must fail the test even where no one keeps the
    // picture. Encoding it was some 7 % of the optimised suite's CPU time.
    const QPixmap picture = widget->grab();
    if (qEnvironmentVariable("ORAVELA_SCREENSHOTS") == QLatin1String("off"))
        return {};
    const QString folder = qEnvironmentVariableIsEmpty("ORAVELA_SCREENSHOT_DIR")
        ? QDir::current().filePath(QStringLiteral("screenshots"))
        : qEnvironmentVariable("ORAVELA_SCREENSHOT_DIR");
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    // Encoded in memory first: Qt's PNG writer leaks its row table when the file fails halfway (a full
    // disk), and a lost picture must not fail the test. Quality 80 is zlib's fastest level.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG", 80);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
    return path;
}

void waitUntilSized(QWidget* widget, std::chrono::milliseconds timeout)
{
    // A widget given less room than its hint never reaches it: its size is final once it has held a while.
    int lastHeight = -1;
    QElapsedTimer held;
    waitUntil(
        [widget, &lastHeight, &held] {
            settleLayouts();
            if (!widget->isVisible())
                return false;
            const int wanted = std::min(widget->sizeHint().height(), widget->maximumHeight());
            if (widget->height() >= wanted)
                return true;
            if (widget->height() != lastHeight) {
                lastHeight = widget->height();
                held.start();
            }
            return held.elapsed() >= 200;
        },
        timeout);
}

QString grabDialogToPng(QWidget* dialog, const QString& name)
{
    waitUntilSized(dialog, std::chrono::seconds(2));
    return grabToPng(dialog, name);
}

} // namespace oravela::tests
