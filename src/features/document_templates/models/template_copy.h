#pragma once

#include <QJsonObject>
#include <QList>

namespace oravela {

// The creation body of a template's copy, from the full record of the source: the title with " (cópia)",
// the same folder, type, kind, body, medications, attached file, status and tags.
QJsonObject documentCopyPayload(const QJsonObject& source);
// Who sees the copy: the source's viewers when it is restricted, else nobody in particular (the clinic).
QList<qint64> copiedViewerIds(const QJsonObject& viewersAnswer);

} // namespace oravela
