#pragma once

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;

namespace oravela {

// A kit component's row: name and unit, "Qtd", its quantity and the remove button. A wide row keeps them side
// by side; below 600 px the name gets a line to itself so the quantity never squeezes it.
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
