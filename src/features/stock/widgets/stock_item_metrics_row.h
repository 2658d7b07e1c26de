#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QGridLayout;

namespace oravela {

// The item view's three figure boxes: side by side with equal widths and heights when the row has room,
// one under another below `stackBelow`, where the first box also wraps its figures two to a line. The
// arrangement follows the row's own width, so it holds inside a narrow dialog on a wide screen too.
class StockItemMetricsRow : public QWidget
{
    Q_OBJECT

public:
    struct Box
    {
        QString title;
        // A caption (may be empty) over each bold value.
        QList<QPair<QString, QString>> figures;
        QString objectName;
        // The box's own background (the quantity's low or enough tint); the surface when invalid.
        QColor background = {};
    };

    static constexpr int stackBelow = 600;

    explicit StockItemMetricsRow(const QList<Box>& boxes, QWidget* parent = nullptr);

    bool isStacked() const { return m_stacked; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildBox(const Box& box);
    void arrange(bool stacked);

    QBoxLayout* m_layout;
    QList<QGridLayout*> m_grids;
    bool m_stacked = false;
};

} // namespace oravela
