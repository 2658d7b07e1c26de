#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/crm/models/crm_value_range.h"

class QLineEdit;

namespace oravela {

// "Faixa de valor": two amounts typed the Brazilian way. "Aplicar" reads both (a text that is no amount stays
// in the dialog with its error), "Limpar" answers no range, "Cancelar" nothing.
class CrmValueRangeDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a list of the two bounds (an invalid value for none).
    static inline const QString dialogKey = QStringLiteral("crmValueRange");

    CrmValueRangeDialog(QWidget* context, const CrmValueRange& range);

    QLineEdit* minField() const { return m_min; }
    QLineEdit* maxField() const { return m_max; }

private:
    QLineEdit* addBound(const QString& label, const QString& name, std::optional<double> value);
    void apply();

    QLineEdit* m_min;
    QLineEdit* m_max;
};

} // namespace oravela
