#pragma once

#include <QPointer>
#include <QWidget>

namespace oravela {

// Gives its child a bounded width inside a horizontally scrolling area: the width of the nearest
// enclosing scroll area's viewport, else `fallbackWidth`. The height is passed through.
class BoundedPageWidth : public QWidget
{
    Q_OBJECT

public:
    BoundedPageWidth(QWidget* child, int fallbackWidth, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    // The width the child is given now.
    int boundedWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchViewport();

    QPointer<QWidget> m_child;
    QPointer<QWidget> m_viewport;
    int m_fallbackWidth;
};

} // namespace oravela
