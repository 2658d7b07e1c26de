#pragma once

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

class SupportTicketDraftController;

// Photographs the program's screen (inside the capture boundary, with its open dialogs), lets the user
// mark it and adds it to the draft, whose upload then starts. A full draft only warns; a screen that
// cannot be photographed says so and changes nothing; leaving the annotator changes nothing.
QCoro::Task<> captureSupportTicketShot(QWidget* context, SupportTicketDraftController* draft);

// Starts the background upload of the capture `key` as "chamado-<place>.png" (its place when it starts,
// counted from 1) and records it in the draft.
void startShotUpload(SupportTicketDraftController& draft, quint64 key);

// Uploads a capture's PNG as the stored file of the capture at `index` (from 0): "chamado-<index + 1>.png";
// answers its id.
QCoro::Task<QString> uploadTicketShot(QByteArray png, qsizetype index);

} // namespace oravela
