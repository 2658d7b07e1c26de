#pragma once

#include <QStringList>

class QWidget;

namespace oravela::tests {

// The texts shown under `root` that their widgets cut: a one-line label or button narrower than its text, a
// wrapped label shorter than its lines, an elided label that ends in "…", a field's placeholder wider than the
// field. Each as "<kind> \"<text>\" <shown width>/<needed width>". Widgets scrolled out of view are left out.
QStringList cutTextsUnder(const QWidget* root);
// Whether `widget`'s own text is cut as above.
bool cutsItsText(const QWidget* widget);

} // namespace oravela::tests
