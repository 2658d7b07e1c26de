#pragma once

#include <QFont>

namespace oravela {

// `base` at `pixels` and `weight`: the painted rows size their texts in pixels, as the theme does.
QFont sizedFont(const QFont& base, int pixels, QFont::Weight weight);

} // namespace oravela
