#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QLabel;

namespace oravela {

class ExecutionForm;
class ExecutionQuantityBox;
class HolderResizeWatch;

// One component under a kit row: what was really used of it and from which lot; the difference from
// what the kits hold goes to or comes from the loose stock.
class ExecutionKitComponentRow final : public QWidget
{
    Q_OBJECT

public:
    ExecutionKitComponentRow(ExecutionForm& form, int row, QJsonObject component, QWidget* parent = nullptr);

    // After the kit's own quantity changed.
    void showQuantity();
    // Whether the lot control stands right of the texts (windows 900 px wide and more) rather than under them.
    bool lotBesideTexts() const { return m_lotBeside; }
    QWidget* lotControl() const { return m_lot; }

Q_SIGNALS:
    void edited();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void placeLot();

    ExecutionForm& m_form;
    int m_row;
    QJsonObject m_component;
    QLabel* m_name;
    QLabel* m_difference;
    QLabel* m_shortage;
    ExecutionQuantityBox* m_quantity;
    QWidget* m_lot = nullptr;
    QBoxLayout* m_rowLayout = nullptr;
    QBoxLayout* m_texts = nullptr;
    HolderResizeWatch* m_holders;
    bool m_lotBeside = false;
};

} // namespace oravela
