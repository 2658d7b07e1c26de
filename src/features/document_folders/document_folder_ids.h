#pragma once

#include <QString>

namespace oravela {

// The pseudo folders of a template library: the templates outside any folder, every template, the trash.
inline const QString documentRootFolderId = QStringLiteral("__root__");
inline const QString documentAllFoldersId = QStringLiteral("__all__");
inline const QString documentTrashFolderId = QStringLiteral("__trash__");

} // namespace oravela
