#pragma once

#include <QListWidget>

namespace oravela {

// The customiser's rows: each entry ends in a drag handle, and an entry moves only when dragged by it, so that a
// press on its label or tick box never starts a move.
class MenuCustomizerList : public QListWidget
{
public:
    explicit MenuCustomizerList(QWidget* parent = nullptr);

    // Whether a press at `point` (in the viewport) would start moving an entry.
    bool dragsFrom(const QPoint& point) const;
    // As tall as its rows: the dialog gives it less, and it scrolls, only when the screen is shorter.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int handleWidth = 32;
    static constexpr int handleIconSize = 18;
    static constexpr int listWidth = 360;
    static constexpr int leastHeight = 160;

    QRect handleRect(const QListWidgetItem* item) const;

    bool m_pressedOnHandle = false;
};

} // namespace oravela
