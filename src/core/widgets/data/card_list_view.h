#pragma once

class QListView;

namespace oravela {

// A list view whose delegate paints cards onto the page behind it: no frame or background of its own (the
// application's style sheet reads its "cardList" property), no selection or editing, scrolled by pixels and
// never sideways.
void setUpCardListView(QListView* view);

} // namespace oravela
