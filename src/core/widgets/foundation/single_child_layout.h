#pragma once

class QWidget;

namespace oravela {

// Lays `child` (when given) over the whole of `owner`, without margins: the frame of the wrappers that
// hold one widget and only change how it is sized.
void holdSingleChild(QWidget* owner, QWidget* child);

} // namespace oravela
