#pragma once

#include <QList>
#include <QSet>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace oravela {

class ExecutionForm;
class ExecutionSupplyRow;

// The "Materiais" page: the notices about this session's composition, "Adicionar material" and the
// material rows in sections by category, kits last.
class ExecutionMaterialsTab final : public QWidget
{
    Q_OBJECT

public:
    ExecutionMaterialsTab(ExecutionForm& form, QWidget* parent = nullptr);

    // Builds the rows again (after a material was added or removed, or the composition arrived).
    void rebuild();
    // Quantities changed from elsewhere.
    void showQuantities();
    void setLoadingCatalogue(bool loading);

Q_SIGNALS:
    void edited();
    void doseChanged();
    void addRequested();
    void structureChanged();

private:
    QWidget* buildDuplicateBanner();
    QWidget* buildSectionHeader(const QString& title);

    ExecutionForm& m_form;
    QPushButton* m_add;
    QWidget* m_body = nullptr;
    bool m_duplicateExpanded = false;
    QSet<QString> m_collapsedKits;
    QVBoxLayout* m_layout;
    QList<ExecutionSupplyRow*> m_rows;
};

// The notice that this session's composition differs from the procedure's.
QWidget* executionEditedNotice(const ExecutionForm& form, QWidget* goToMaterials, QWidget* parent);

} // namespace oravela
