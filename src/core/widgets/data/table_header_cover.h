#pragma once

#include <QWidget>

class QHeaderView;

namespace oravela {

// The cover's own class: the style sheet's rule for it names the class, so it is tried on covers alone (a rule
// on a property of QWidget asked every widget of the program for that property whenever it was styled).
class TableHeaderCover final : public QWidget
{
    Q_OBJECT

public:
    explicit TableHeaderCover(QWidget* parent);
};

// A bar laid over a table's column titles while it shows (what to do with the rows picked): it takes no room
// of its own, so nothing moves when it comes and goes. Made hidden, as a child of `host` (an ancestor of
// `header` outside the item view, so focus leaving a control of the bar never moves through the rows), over
// the header's whole area, in the header's colours; the caller gives it a layout and its controls.
QWidget* makeTableHeaderCover(QHeaderView* header, QWidget* host);

} // namespace oravela
