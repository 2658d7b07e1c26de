#pragma once

#include <QString>

namespace oravela {

// A tooltip that shows `text` as it is written. Qt takes a tooltip that looks like HTML for HTML, so a title
// from the service holding "<b>" would lose its marks (and could pull in pictures); such a text is escaped.
QString plainToolTip(const QString& text);

} // namespace oravela
