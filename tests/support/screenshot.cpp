#include "screenshot.h"

#include "wait_for.h"
#include "widget_driver.h"

#include <QDir>
#include <QPixmap>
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
    // Qt maps quality 80 to zlib's fastest level: writing at its default level took most of a grab.
    widget->grab().save(path, "PNG", 80);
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
