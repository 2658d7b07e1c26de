#pragma once

#include <QJsonObject>
#include <QWidget>

class QLabel;

namespace oravela {

class ExecutionForm;
class ExecutionQuantityBox;

// One component under a kit row: what was really used of it and from which lot; the difference from
// what the kits hold goes to or comes from the loose stock.
class ExecutionKitComponentRow final : public QWidget
{
    Q_OBJECT

public:
    ExecutionKitComponentRow(ExecutionForm& form, int row, QJsonObject component, QWidget* parent = nullptr);

    // After the kit's own quantity changed.
    void showQuantity();

Q_SIGNALS:
    void edited();

private:
    void refresh();

    ExecutionForm& m_form;
    int m_row;
    QJsonObject m_component;
    QLabel* m_name;
    QLabel* m_difference;
    QLabel* m_shortage;
    ExecutionQuantityBox* m_quantity;
};

} // namespace oravela
