/*
 * Binds the controller's current medication line to a set of fields that is replaced when another
 * line becomes current. The field accessors return the present set, so a pointer obtained from
 * them must not be kept across a change of line.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppFieldFrame;
class MedicationDraft;
class MedicationOptionField;
class MedicationSearchField;
class PrescriptionMedicationsController;

// The form of the current medication line: its title ("Novo medicamento", "Medicamento 2"), "Remover",
// the six fields (side by side from 560 px, stacked below) and "Medicamento", which starts the next line.
class MedicationForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int wideFrom = 560;

    explicit MedicationForm(PrescriptionMedicationsController* controller, QWidget* parent = nullptr);

    MedicationSearchField* searchField() const { return m_search; }
    MedicationOptionField* dosageField() const { return m_dosage; }
    QLineEdit* quantityField() const { return m_quantity; }
    MedicationOptionField* frequencyField() const { return m_frequency; }
    MedicationOptionField* routeField() const { return m_route; }
    QLineEdit* notesField() const { return m_notes; }
    QLabel* title() const { return m_title; }
    bool isWide() const { return m_wide; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void bindCurrentLine();
    void buildFields();
    void arrange(bool wide);
    // `field` is a MedicationField passed as int, which spares this header the enum's definition.
    void bind(QLineEdit* edit, MedicationDraft* draft, int field);
    void refresh();

    PrescriptionMedicationsController* m_controller;
    // The draft the fields were built for; it becomes null when that draft is destroyed, which
    // makes the next bindCurrentLine() rebuild.
    QPointer<MedicationDraft> m_bound;
    QLabel* m_title;
    QPushButton* m_remove;
    QPushButton* m_next;
    QWidget* m_fieldsHost;
    QGridLayout* m_grid;
    // In the order medication, dosage, quantity, posology, route, notes; arrange() picks frames by
    // these positions.
    QList<AppFieldFrame*> m_frames;
    MedicationSearchField* m_search = nullptr;
    MedicationOptionField* m_dosage = nullptr;
    QLineEdit* m_quantity = nullptr;
    MedicationOptionField* m_frequency = nullptr;
    MedicationOptionField* m_route = nullptr;
    QLineEdit* m_notes = nullptr;
    // The layout in use now, compared on resize to tell whether the threshold was crossed.
    bool m_wide = true;
};

} // namespace oravela
