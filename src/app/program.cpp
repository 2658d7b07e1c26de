#include "app/program.h"

#include "app/app_entry.h"

#include <QApplication>
#include <QLabel>

namespace oravela {

int Program::start(const QStringList& arguments)
{
    Q_UNUSED(arguments);
    // Placeholder first window until the start-up sequence lands.
    auto* window = new QLabel(QStringLiteral("Oravela"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Oravela"));
    window->resize(1366, 860);
    window->show();
    return oravelaKeepRunning;
}

} // namespace oravela
