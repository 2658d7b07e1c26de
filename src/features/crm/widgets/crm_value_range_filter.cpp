/*
 * Shows the value range in force as a chip and reports the changes the user asks for. Neither the
 * chip's dialog nor the clear mark alters what is shown: both only emit rangeChanged, and the
 * owner has to call setRange() for the new range to appear.
 */
#include "features/crm/widgets/crm_value_range_filter.h"

#include "core/async/while_alive.h"
#include "core/widgets/buttons/app_chip_shell.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "features/crm/widgets/crm_value_range_dialog.h"

#include <QHBoxLayout>

namespace oravela {

namespace {

// Reverses the dialog's encoding: an invalid or null value is no bound, while a valid 0 stays a
// bound of 0.
std::optional<double> crmBoundOf(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

} // namespace

CrmValueRangeFilter::CrmValueRangeFilter(QWidget* parent)
    : QWidget(parent)
    , m_chip(new AppChipShell(AppCreateButtonStyle::tonal, this))
    , m_clear(new AppIconButton(AppIconKind::close, QStringLiteral("Limpar faixa de valor"), this, 16, 28))
{
    setObjectName(QStringLiteral("crmValueRangeFilter"));
    m_chip->setObjectName(QStringLiteral("crmValueRangeChip"));
    m_chip->setLeadingIcon(AppIconKind::payments, 18);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_chip);
    row->addWidget(m_clear);
    connect(m_chip, &AppChipShell::clicked, this, &CrmValueRangeFilter::open);
    connect(m_clear, &AppIconButton::clicked, this, [this] { Q_EMIT rangeChanged({}); });
    // Puts the chip in its unset look from the start: drop-down icon, normal weight and no clear
    // mark.
    setRange({});
}

void CrmValueRangeFilter::setRange(const CrmValueRange& range)
{
    m_range = range;
    m_chip->setText(crmRangeLabel(range));
    // The drop-down icon and the clear mark take turns: the first shows without a range, the
    // second with one.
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
            // No answer means the dialog was cancelled, so nothing is emitted. "Limpar" does
            // answer, with two empty bounds, and so reports an unset range.
            if (!answer)
                return;
            const QVariantList bounds = answer->toList();
            // value() gives an invalid QVariant for an index past the end, so a shorter list reads
            // as missing bounds.
            Q_EMIT rangeChanged(CrmValueRange { crmBoundOf(bounds.value(0)), crmBoundOf(bounds.value(1)) });
        });
}

} // namespace oravela

#include "moc_crm_value_range_filter.cpp"
