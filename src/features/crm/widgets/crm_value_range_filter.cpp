#include "features/crm/widgets/crm_value_range_filter.h"

#include "core/async/while_alive.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_chip_shell.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace oravela {

namespace {

QVariant crmBoundValue(std::optional<double> bound) { return bound ? QVariant(*bound) : QVariant(); }

std::optional<double> crmBoundOf(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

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
    frame->setValidator([edit]() -> std::optional<QString> {
        if (!readCrmRangeBound(edit->text()).valid)
            return QStringLiteral("Informe um valor como 1.500,00.");
        return std::nullopt;
    });
    fields()->addFullWidthField(frame);
    return edit;
}

void CrmValueRangeDialog::apply()
{
    if (!validateAndScrollToFirstError(fields()))
        return;
    closeWith(QVariantList { crmBoundValue(readCrmRangeBound(m_min->text()).value),
        crmBoundValue(readCrmRangeBound(m_max->text()).value) });
}

CrmValueRangeFilter::CrmValueRangeFilter(QWidget* parent)
    : QWidget(parent)
    , m_chip(new AppChipShell(AppCreateButtonStyle::tonal, this))
    , m_clear(new AppIconButton(AppIconKind::close, QStringLiteral("Limpar faixa de valor"), this, 16, 28))
{
    setObjectName(QStringLiteral("crmValueRangeFilter"));
    m_chip->setObjectName(QStringLiteral("crmValueRangeChip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_chip);
    row->addWidget(m_clear);
    connect(m_chip, &AppChipShell::clicked, this, &CrmValueRangeFilter::open);
    connect(m_clear, &AppIconButton::clicked, this, [this] { Q_EMIT rangeChanged({}); });
    setRange({});
}

void CrmValueRangeFilter::setRange(const CrmValueRange& range)
{
    m_range = range;
    m_chip->setText(crmRangeLabel(range));
    m_chip->setTrailingIcon(range.isSet() ? std::nullopt : std::optional(AppIconKind::dropDown));
    m_clear->setVisible(range.isSet());
    QFont font = m_chip->font();
    font.setWeight(range.isSet() ? QFont::DemiBold : QFont::Normal);
    m_chip->setFont(font);
}

void CrmValueRangeFilter::open()
{
    whileAlive(this, runAppDialog(new CrmValueRangeDialog(this, m_range), CrmValueRangeDialog::dialogKey),
        [this](std::optional<QVariant> answer) {
            if (!answer)
                return;
            const QVariantList bounds = answer->toList();
            Q_EMIT rangeChanged(CrmValueRange { crmBoundOf(bounds.value(0)), crmBoundOf(bounds.value(1)) });
        });
}

} // namespace oravela

#include "moc_crm_value_range_filter.cpp"
