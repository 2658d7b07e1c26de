#pragma once

class QWidget;

namespace oravela {

// A preference of this computer applies at once; when its file could not keep it, the user learns over
// `context` that it lasts only until the program closes.
void warnUnlessPreferenceKept(QWidget* context, bool kept);

} // namespace oravela
