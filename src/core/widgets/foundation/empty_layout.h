#pragma once

class QLayout;

namespace oravela {

// Takes every item out of `layout`; its widgets are hidden at once and deleted once the event loop is
// back, so a button among them may be the one whose click asked for the new content.
void emptyLayout(QLayout* layout);

} // namespace oravela
