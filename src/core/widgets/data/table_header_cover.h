#pragma once

class QHeaderView;
class QWidget;

namespace oravela {

// A bar laid over a table's column titles while it shows (what to do with the rows picked): it takes no room
// of its own, so nothing moves when it comes and goes. Made hidden, as a child of `host` (an ancestor of
// `header` outside the item view, so focus leaving a control of the bar never moves through the rows), over
// the header's whole area, in the header's colours; the caller gives it a layout and its controls.
QWidget* makeTableHeaderCover(QHeaderView* header, QWidget* host);

} // namespace oravela
