#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace oravela {

class AppBadge;
class ElidedLabel;
class ExecutionForm;
class ExecutionKitComponentRow;
class ExecutionQuantityBox;
class HolderResizeWatch;

// One material of the execution: name and badges, its warnings, its lot and its quantity; a kit shows its
// components under it.
class ExecutionSupplyRow final : public QWidget
{
    Q_OBJECT

public:
    // `collapsedKits`: the stock item ids of the kits whose components the user hid, kept across rebuilds.
    ExecutionSupplyRow(ExecutionForm& form, int row, QSet<QString>& collapsedKits, QWidget* parent = nullptr);

    ExecutionQuantityBox* quantityBox() const { return m_quantity; }
    // After the quantity was changed from elsewhere (the dose).
    void showQuantity();
    QWidget* lotControl() const { return m_lot; }
    bool lotBesideTexts() const { return m_lotBeside; }
    // The colour of the left mark of an added, changed or removed material; invalid for the others.
    QColor accent() const;

Q_SIGNALS:
    void edited();
    // The dose followed a change of this row.
    void doseChanged();
    void removeRequested(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTexts();
    void placeLot();
    QWidget* buildLot();
    void buildComponents(QLayout* layout);
    void quantityChanged(const QString& text);
    void refresh();

    ExecutionForm& m_form;
    QSet<QString>& m_collapsedKits;
    int m_row;
    ExecutionQuantityBox* m_quantity;
    AppBadge* m_editedBadge = nullptr;
    AppBadge* m_removedBadge = nullptr;
    QLabel* m_unlinked = nullptr;
    QLabel* m_shortage = nullptr;
    QLabel* m_equipment = nullptr;
    QWidget* m_components = nullptr;
    QWidget* m_lot = nullptr;
    ElidedLabel* m_name = nullptr;
    QVBoxLayout* m_texts = nullptr;
    QHBoxLayout* m_line = nullptr;
    bool m_lotBeside = false;
    HolderResizeWatch* m_holders;
    QList<ExecutionKitComponentRow*> m_componentRows;
};

} // namespace oravela
