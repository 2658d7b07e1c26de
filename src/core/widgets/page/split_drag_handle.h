#pragma once

#include <QWidget>

namespace oravela {

// The divider between the panes of a split row: a 16 px strip with a thin bar, the column-resize cursor,
// and the horizontal movement of each drag step.
class SplitDragHandle : public QWidget
{
    Q_OBJECT

public:
    static constexpr int handleWidth = 16;

    explicit SplitDragHandle(QWidget* parent = nullptr);

Q_SIGNALS:
    // Pixels moved since the last step, positive to the right.
    void dragged(double dx);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    double m_lastX = 0;
};

} // namespace oravela
