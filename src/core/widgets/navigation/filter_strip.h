#pragma once

#include <QList>
#include <QMargins>
#include <QWidget>

namespace oravela {

// A row of filter controls: it wraps onto more lines on normal windows and becomes one line that scrolls
// and can be dragged sideways on compact windows (below 600 px), following the window as it is resized.
class FilterStrip : public QWidget
{
    Q_OBJECT

public:
    explicit FilterStrip(QList<QWidget*> children, int spacing = 8, int runSpacing = 8, QWidget* parent = nullptr);

    // Controls kept from before stay where they are (moved, each would be styled all over again); those left
    // out are hidden for their owner to delete.
    void setChildren(QList<QWidget*> children);
    void setCompactPadding(const QMargins& padding);
    // One line that scrolls sideways at every window size, for pages whose lists need the height.
    void setAlwaysOneLine(bool oneLine);
    // The controls of a line stand on its lower edge (labelled fields beside bare chips and buttons).
    void setLowerEdgesAligned(bool aligned);
    bool isScrolling() const { return m_scrolling; }

private:
    void arrange();

    QList<QWidget*> m_children;
    int m_spacing;
    int m_runSpacing;
    QMargins m_compactPadding;
    bool m_scrolling = false;
    bool m_alwaysOneLine = false;
    bool m_lowerEdges = false;
    bool m_arranged = false;
};

} // namespace oravela
