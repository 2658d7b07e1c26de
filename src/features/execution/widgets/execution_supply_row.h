#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace oravela {

class AppBadge;
class ExecutionForm;
class ExecutionKitComponentRow;
class ExecutionQuantityBox;

// One material of the execution: name and badges, its warnings, its lot and its quantity; a kit shows its
// components under it.
class ExecutionSupplyRow final : public QWidget
{
    Q_OBJECT

public:
    ExecutionSupplyRow(ExecutionForm& form, int row, QWidget* parent = nullptr);

    ExecutionQuantityBox* quantityBox() const { return m_quantity; }
    // After the quantity was changed from elsewhere (the dose).
    void showQuantity();

Q_SIGNALS:
    void edited();
    // The dose followed a change of this row.
    void doseChanged();
    void removeRequested(int row);

private:
    QWidget* buildTexts();
    QWidget* buildLot();
    void buildComponents(QLayout* layout);
    void quantityChanged(const QString& text);
    void refresh();

    ExecutionForm& m_form;
    int m_row;
    ExecutionQuantityBox* m_quantity;
    AppBadge* m_editedBadge = nullptr;
    QLabel* m_shortage = nullptr;
    QLabel* m_equipment = nullptr;
    QWidget* m_components = nullptr;
    QList<ExecutionKitComponentRow*> m_componentRows;
};

} // namespace oravela
