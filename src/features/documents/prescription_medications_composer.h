#pragma once

#include "features/documents/models/prescription_composer_mode.h"
#include "features/documents/models/prescription_medications_controller.h"

#include <QWidget>

class QScrollArea;

namespace oravela {

class MedicationForm;
class MedicationSheet;

// The structured prescription editor over a PrescriptionMedicationsController (owned by the caller):
// above, the sheet as the prescription will read; below, the form of the current line with the medication
// search. From 460 px of height the sheet takes the room above the form; lower, everything scrolls with a
// sheet 160 high. Disabled (while the owner saves), nothing can be changed.
class PrescriptionMedicationsComposer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int tallFrom = 460;

    explicit PrescriptionMedicationsComposer(PrescriptionMedicationsController* controller, QWidget* parent = nullptr);

    MedicationSheet* sheet() const { return m_sheet; }
    MedicationForm* form() const { return m_form; }
    bool isTall() const { return m_tall; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool tall);

    PrescriptionMedicationsController* m_controller;
    QScrollArea* m_scroll;
    QWidget* m_content;
    MedicationSheet* m_sheet;
    MedicationForm* m_form;
    bool m_tall = true;
};

} // namespace oravela
