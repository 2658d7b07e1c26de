#pragma once

#include <QListWidget>

namespace oravela {

// A list the user orders: each row that may move (Qt::ItemIsDragEnabled) ends in a drag handle, and moves
// only when dragged by it, so a press on its label or tick box never starts a move. From the keyboard,
// Alt+Up and Alt+Down on the current row ask to move it one row, once per press (plain arrows still go
// from row to row); whoever owns the rows moves it, as a drop would, and keeps it current.
class ReorderHandleList : public QListWidget
{
    Q_OBJECT

public:
    // The room at each row's end that its handle takes.
    static constexpr int handleWidth = 32;

    explicit ReorderHandleList(QWidget* parent = nullptr);

    // Whether a press at `point` (in the viewport) would start moving a row.
    bool dragsFrom(const QPoint& point) const;

Q_SIGNALS:
    void moveAsked(int fromRow, int toRow);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int handleIconSize = 18;

    QRect handleRect(const QListWidgetItem* item) const;

    bool m_pressedOnHandle = false;
};

} // namespace oravela
