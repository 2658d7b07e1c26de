#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/crm/models/crm_value_range.h"

#include <QWidget>

class QLineEdit;

namespace oravela {

class AppChipShell;
class AppIconButton;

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

// The filter control of the leads page: the range as a chip that opens the dialog, and a mark that clears it.
// It holds no range of its own: the page gives it the one in force.
class CrmValueRangeFilter : public QWidget
{
    Q_OBJECT

public:
    explicit CrmValueRangeFilter(QWidget* parent = nullptr);

    void setRange(const CrmValueRange& range);
    AppChipShell* chip() const { return m_chip; }
    AppIconButton* clearButton() const { return m_clear; }
    void open();

Q_SIGNALS:
    void rangeChanged(const CrmValueRange& range);

private:
    CrmValueRange m_range;
    AppChipShell* m_chip;
    AppIconButton* m_clear;
};

} // namespace oravela
