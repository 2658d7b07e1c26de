#pragma once

class QScrollArea;
class QString;
class QWidget;

namespace oravela {

// A vertical scroller for rows laid on a surface (a dialog's list, a menu's rows): no frame, no horizontal bar,
// and neither it nor `content` paints a background of its own. The scroller is named `objectName` and the
// content `objectName` + "Content"; the content takes the scroller's width.
QScrollArea* makeTransparentScrollArea(QWidget* content, const QString& objectName, QWidget* parent);

} // namespace oravela
