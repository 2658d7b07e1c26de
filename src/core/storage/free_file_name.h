#pragma once

#include <QString>

namespace oravela {

// The path of `fileName` in `folder`, or of "base (2).ext", "base (3).ext" and so on when taken: an
// earlier file is never overwritten. `fileName` must already be a safe name.
QString freeFilePath(const QString& folder, const QString& fileName);

} // namespace oravela
