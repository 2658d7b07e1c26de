#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace oravela {

class AppSelectField;
class ExecutionForm;

// The "Execução" page: the plan, the notice of an edited composition, the dose block of a dose-tracked
// procedure and the execution notes.
class ExecutionMainTab final : public QWidget
{
    Q_OBJECT

public:
    ExecutionMainTab(ExecutionForm& form, QWidget* parent = nullptr);

    QLineEdit* doseField() const { return m_dose; }
    QPlainTextEdit* notesField() const { return m_notes; }
    QPlainTextEdit* doseJustificationField() const { return m_justification; }
    // Shows the form's texts again (a restored draft, a dose that followed its material).
    void showTexts();
    // The appointment's summary, first on the tab.
    void addSummary(QWidget* summary);

Q_SIGNALS:
    void edited();
    // A material's quantity followed the dose.
    void suppliesChanged();
    void goToMaterials();

private:
    QWidget* buildPlan();
    QWidget* buildDose();
    void refreshDose();
    void refreshUnits();

    ExecutionForm& m_form;
    QLineEdit* m_dose = nullptr;
    AppSelectField* m_unit = nullptr;
    QLabel* m_linked = nullptr;
    QWidget* m_justificationBox = nullptr;
    QPlainTextEdit* m_justification = nullptr;
    QPlainTextEdit* m_notes;
};

} // namespace oravela
