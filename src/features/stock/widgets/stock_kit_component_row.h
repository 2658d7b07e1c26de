#pragma once

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;

namespace oravela {

// One component of a kit's composition: its name (and unit), then "Qtd", the quantity field and the remove
// button. From 600 px wide all on one line with the name taking the free width; narrower, the name on a line
// of its own and the rest under it, the remove button at the right end.
class StockKitComponentRow : public QWidget
{
    Q_OBJECT

public:
    StockKitComponentRow(QWidget* title, QWidget* quantityLabel, QWidget* quantity, QWidget* remove, QWidget* parent);

    bool isStacked() const { return m_stacked; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool stacked);

    QHBoxLayout* m_top = nullptr;
    QHBoxLayout* m_bottom = nullptr;
    QHBoxLayout* m_controls = nullptr;
    bool m_stacked = false;
};

} // namespace oravela
