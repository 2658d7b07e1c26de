#pragma once

#include <QString>

class QWidget;

namespace oravela::tests {

// Grabs the widget into <screenshot folder>/<name>.png and answers the file path. The folder is
// $ORAVELA_SCREENSHOT_DIR, else "screenshots" under the working folder.
QString grabToPng(QWidget* widget, const QString& name);
// The same for a dialog just opened: first waits (two seconds at most) until the event loop gave it the size
// its window allows, so the picture is not of the dialog before it was placed.
QString grabDialogToPng(QWidget* dialog, const QString& name);

} // namespace oravela::tests
