#pragma once

#include <QLabel>

class QKeyEvent;

namespace oravela {

// The grip an item of a list the user orders is dragged by. It takes the keyboard too: Up and Down (or Alt+Up
// and Alt+Down) ask to move the item one place, once per press, as a drop one place away would.
class ReorderHandle : public QLabel
{
    Q_OBJECT

public:
    // `item` names what it moves, for the screen reader ("Mover " + item).
    ReorderHandle(const QString& item, int iconSize, QWidget* parent);

    // The place a press asks to move by (-1 or 1), or 0 for a key that moves nothing; plain arrows count only
    // with `plainArrows` (a list keeps them for going from row to row).
    static int stepOf(const QKeyEvent* event, bool plainArrows);

Q_SIGNALS:
    void stepAsked(int step);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace oravela
