#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

namespace oravela {

// A ring of slices sized by their values, a small gap between them and no labels.
class ProportionDonut : public QWidget
{
    Q_OBJECT

public:
    ProportionDonut(QList<qint64> values, QList<QColor> colors, QWidget* parent = nullptr);

    QSize sizeHint() const override { return { 120, 120 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<qint64> m_values;
    QList<QColor> m_colors;
};

} // namespace oravela
