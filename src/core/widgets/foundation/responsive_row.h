#pragma once

#include <QList>
#include <QWidget>

class QBoxLayout;

namespace oravela {

// Widgets side by side, aligned at their tops, on windows that are not compact; one under another on
// compact windows. Follows the window as it is resized, or, once told a width, its own width instead.
class ResponsiveRow : public QWidget
{
    Q_OBJECT

public:
    explicit ResponsiveRow(QList<QWidget*> widgets, QWidget* parent = nullptr);

    bool isStacked() const;
    // Stacks while the row itself is narrower than `width` (12 px apart either way), whatever the window.
    void setStackBelowWidth(int width);
    // The gap between the widgets side by side, instead of the 12 px of a row that follows its own width.
    void setSideGap(int gap);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QBoxLayout* m_layout;
    int m_stackBelow = 0;
    int m_sideGap = 0;
};

} // namespace oravela
