#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// How a quick task starts.
struct QuickTaskOptions
{
    // Photograph the window first and let the user mark it up; the marks become the task's origin.
    bool captureScreenshot = false;
    QString initialTitle {};
    // Plain text.
    QString initialDescription {};
    // {"id", "full_name"}.
    std::optional<QJsonObject> initialPatient {};
    // The title and description are the caller's: no title field, the description shown as plain text.
    bool lockContent = false;
    // {"route", "label"}: where the board's origin action leads; an annotated capture replaces it.
    std::optional<QJsonObject> origin {};
};

// "Nova tarefa" from anywhere: loads the board the service picks and the team, shows the form with the
// capture's preview, creates the task from inside the dialog (a refusal keeps everything) and then attaches
// the capture's PNG. True when a task was created. Notices go to `context` while it is alive.
QCoro::Task<bool> showQuickTaskDialog(QWidget* context, QuickTaskOptions options);

} // namespace oravela
