#pragma once

#include <QString>

class QWidget;

namespace oravela::tests {

// Grabs the widget into <screenshot folder>/<name>.png and answers the file path. The folder is
// $ORAVELA_SCREENSHOT_DIR, else "screenshots" under the working folder.
QString grabToPng(QWidget* widget, const QString& name);

} // namespace oravela::tests
