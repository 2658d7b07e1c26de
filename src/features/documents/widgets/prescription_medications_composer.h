#pragma once

#include <QWidget>

class QVBoxLayout;

namespace oravela {

class PrescriptionMedicationsController;

// The medication lines of a prescription as fields: medication, dosage, quantity, route, frequency and
// notes, a line removed by its button and one more added by "Adicionar medicamento".
class PrescriptionMedicationsComposer : public QWidget
{
    Q_OBJECT

public:
    PrescriptionMedicationsComposer(PrescriptionMedicationsController* controller, QWidget* parent = nullptr);

    void setLocked(bool locked);

private:
    void redraw();
    QWidget* entryRow(int index);

    PrescriptionMedicationsController* m_controller;
    QVBoxLayout* m_rows = nullptr;
    QList<QWidget*> m_rowWidgets;
    bool m_locked = false;
};

} // namespace oravela
