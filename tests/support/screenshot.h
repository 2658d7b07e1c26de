#pragma once

#include <QString>

#include <chrono>

class QWidget;

namespace oravela::tests {

// Grabs the widget into <screenshot folder>/<name>.png and answers the file path. The folder is
// $ORAVELA_SCREENSHOT_DIR, else "screenshots" under the working folder. With ORAVELA_SCREENSHOTS=off the
// widget is still painted but no file is written (an empty path is answered).
QString grabToPng(QWidget* widget, const QString& name);
// Runs the event loop until `widget` is shown at the height its window allows: its hint, or a height that
// has held for 200 ms.
void waitUntilSized(QWidget* widget, std::chrono::milliseconds timeout);
// The same as grabToPng for a dialog just opened: first waits (two seconds at most) until it is sized, so the
// picture is not of the dialog before it was placed.
QString grabDialogToPng(QWidget* dialog, const QString& name);

} // namespace oravela::tests
