#pragma once

#include <QStringList>

class QWidget;

namespace oravela::grabs {

// The texts shown under `root` that tell of something that failed ("Não foi possível…", an error state): over
// the development service a page should show none, so each one points at an endpoint or a shape it lacks.
QStringList failureTextsUnder(const QWidget* root);

} // namespace oravela::grabs
