/*
 * Asks for a lower and an upper amount and closes with a list of exactly two values, the lower one
 * first. Either may be an invalid QVariant, which stands for no bound on that side. The validators
 * and apply() read the text through the same readCrmRangeBound(), so what passes the check is also
 * what gets returned.
 */
#include "features/crm/widgets/crm_value_range_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"

#include <QLineEdit>
#include <QPushButton>

namespace oravela {

namespace {

// An absent bound becomes an invalid QVariant and not 0, so a typed zero remains a real bound.
QVariant crmBoundValue(std::optional<double> bound) { return bound ? QVariant(*bound) : QVariant(); }

} // namespace

CrmValueRangeDialog::CrmValueRangeDialog(QWidget* context, const CrmValueRange& range)
    : AppFormDialog(context, QStringLiteral("Faixa de valor"), Sizing { .requestedWidth = 420, .heightFraction = 0.6 })
{
    setObjectName(QStringLiteral("crmValueRangeDialog"));
    fields()->setTwoColumns(false);
    m_min = addBound(QStringLiteral("Valor mínimo (R$)"), QStringLiteral("crmRangeMin"), range.min);
    m_max = addBound(QStringLiteral("Valor máximo (R$)"), QStringLiteral("crmRangeMax"), range.max);
    QPushButton* clear = makeTextButton(QStringLiteral("Limpar"));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* apply = makeFilledButton(QStringLiteral("Aplicar"));
    // Clearing is an answer in its own right, a list of two empty bounds, whereas cancelling
    // rejects the dialog and must leave the range in force untouched.
    connect(clear, &QPushButton::clicked, this, [this] { closeWith(QVariantList { QVariant(), QVariant() }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, &CrmValueRangeDialog::apply);
    setActions({ clear, cancel, apply });
}

QLineEdit* CrmValueRangeDialog::addBound(const QString& label, const QString& name, std::optional<double> value)
{
    auto* edit = new QLineEdit(crmRangeFieldText(value));
    edit->setObjectName(name);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->setPlaceholderText(QStringLiteral("0,00"));
    auto* frame = new AppFieldFrame(label, edit);
    // The validator holds the new field itself, because m_min and m_max are assigned only after
    // addBound() returns.
    frame->setValidator([edit]() -> std::optional<QString> {
        if (!readCrmRangeBound(edit->text()).valid)
            return QStringLiteral("Informe um valor como 1.500,00.");
        return std::nullopt;
    });
    fields()->addFullWidthField(frame);
    return edit;
}

// Nothing closes while a field has an error. With only the minimum filled in as 1.500,00, the
// answer is 1500 and an invalid value.
void CrmValueRangeDialog::apply()
{
    if (!validateAndScrollToFirstError(fields()))
        return;
    closeWith(QVariantList {
        crmBoundValue(readCrmRangeBound(m_min->text()).value), crmBoundValue(readCrmRangeBound(m_max->text()).value) });
}

} // namespace oravela

#include "moc_crm_value_range_dialog.cpp"
