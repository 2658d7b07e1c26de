#pragma once

#include "core/json/json_read.h"
#include "features/document_folders/models/document_folder_rules.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// Where templates may go: "Raiz (sem pasta)" first, then every live folder, depth first by name, system
// folders included. `currentId` marks the place they lie in ("__root__" for the top level; empty for none).
QList<FolderMoveTarget> documentMoveTargets(const JsonList& folders, const QString& currentId);

// A dialog of places, one row each (indented by level), with "Cancelar". Answers the chosen place (none
// inside: the top level), or nothing when cancelled. A test answers `dialogKey` with a folder id or "__root__".
QCoro::Task<std::optional<std::optional<QString>>> pickFolderMoveTarget(
    QWidget* context, QString title, QList<FolderMoveTarget> targets, QString dialogKey, QString emptyText = {});

} // namespace oravela
