#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QSize>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace oravela {

// With ORAVELA_BENCH_GRAB_DIR, the page opened at a wide and a narrow window, once `ready` answers and the loop
// has settled, saved there as "<name>_<width>x<height>.png": a change for speed compares them before and after.
inline void benchGrabPage(
    const QString& name, const std::function<QWidget*(QWidget*)>& build, const std::function<QWidget*(QWidget*)>& ready)
{
    const QString directory = qEnvironmentVariable("ORAVELA_BENCH_GRAB_DIR");
    if (directory.isEmpty())
        return;
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        QWidget window;
        window.resize(size);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget* page = build(&window);
        layout->addWidget(page);
        window.show();
        const QDeadlineTimer deadline(10000);
        while (!ready(page) && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        for (int turn = 0; turn < 40; ++turn)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        window.grab().save(QStringLiteral("%1/%2_%3x%4.png").arg(directory, name).arg(size.width()).arg(size.height()));
    }
}

} // namespace oravela
