#pragma once

#include <QPointer>
#include <QWidget>

namespace oravela {

// Centres its child and keeps it at most 1600 px wide, so very wide windows do not stretch forms and
// tables into long lines.
class WideContentCap : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxWidth = 1600;

    explicit WideContentCap(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QPointer<QWidget> m_child;
};

} // namespace oravela
