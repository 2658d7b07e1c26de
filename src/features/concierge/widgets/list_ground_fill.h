#pragma once

#include <QObject>

class QWidget;

namespace oravela {

// Paints the page's ground under a list whose viewport the kit leaves transparent, and marks the viewport
// opaque: a repaint of the list (a hover, a busy action, the first frame of its rows) then paints the list
// alone instead of every widget of the page beneath it. Only for a list that sits on the page's ground.
class ListGroundFill final : public QObject
{
    Q_OBJECT

public:
    explicit ListGroundFill(QWidget* viewport);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace oravela
