#pragma once

#include <QColor>
#include <QWidget>

namespace oravela {

// A 1 px horizontal rule (soft border colour unless told), optionally inset from both sides.
class DividerLine : public QWidget
{
    Q_OBJECT

public:
    explicit DividerLine(QWidget* parent = nullptr, int inset = 0, const QColor& color = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_inset;
    QColor m_color;
};

} // namespace oravela
