#include "screenshot.h"

#include "wait_for.h"
#include "widget_driver.h"

#include <QBuffer>
#include <QDir>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>

#include <algorithm>
#include <chrono>

namespace oravela::tests {

QString grabToPng(QWidget* widget, const QString& name)
{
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
    widget->grab().save(&buffer, "PNG", 80);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        file.commit();
    return path;
}

QString grabDialogToPng(QWidget* dialog, const QString& name)
{
    waitUntil(
        [dialog] {
            settleLayouts();
            const int wanted = std::min(dialog->sizeHint().height(), dialog->maximumHeight());
            return dialog->isVisible() && dialog->height() >= wanted;
        },
        std::chrono::seconds(2));
    return grabToPng(dialog, name);
}

} // namespace oravela::tests
