#pragma once

#include <QWidget>

namespace oravela {

class SplitDragHandle;

struct SplitRowSettings
{
    // The left pane's part of the room left by the gap and the handle: at first, least and most.
    double initialFraction = 0.32;
    double minFraction = 0.2;
    double maxFraction = 0.5;
    int gap = 24;
    // From this width the panes stand side by side; below it they are stacked.
    int breakpoint = 900;
};

// A left and a right pane sharing a wide row around a handle the user drags; a narrow row puts the left
// pane on top of the right one. The chosen share outlives resizes (also a trip through the narrow
// layout) but is never saved.
class ResizableSplitRow : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of both panes.
    ResizableSplitRow(QWidget* left, QWidget* right, SplitRowSettings settings = {}, QWidget* parent = nullptr);

    bool isSideBySide() const { return width() >= m_settings.breakpoint; }
    double fraction() const { return m_fraction; }
    // The left pane's exact width in the last side-by-side layout.
    double leftWidth() const { return m_leftWidth; }
    SplitDragHandle* handle() const { return m_handle; }

    // The layout of a row `width` wide: the left pane's width and the usable width.
    static double leftWidthFor(double width, double fraction, const SplitRowSettings& settings);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void drag(double dx);
    void arrange();
    int paneHeight(QWidget* pane, int width) const;

    QWidget* m_left;
    QWidget* m_right;
    SplitRowSettings m_settings;
    SplitDragHandle* m_handle;
    double m_fraction;
    double m_leftWidth = 0;
};

} // namespace oravela
