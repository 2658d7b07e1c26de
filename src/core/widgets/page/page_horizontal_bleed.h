#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace oravela {

// Lets its child run into the page gutter on both sides: the child spans twice the gutter more than the
// space the layout gives, shifted left by the gutter, so it reaches the outer edges of the page frame.
// Without a published gutter (or with 0) the child is laid out unchanged. Put it directly in the page
// content's layout: the content widget of a PageScaffold spans the whole page width.
class PageHorizontalBleed : public QWidget
{
    Q_OBJECT

public:
    explicit PageHorizontalBleed(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    // The gutter in force (0 outside any scope).
    int gutter() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;

private:
    void followGeometry();
    void applyGeometry();

    QPointer<QWidget> m_child;
    QRect m_layoutRect;
    QRect m_appliedRect;
    int m_gutter = 0;
};

} // namespace oravela
