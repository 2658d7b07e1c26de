#include "features/execution/widgets/execution_lot_picker.h"

#include "core/theme/app_colors.h"
#include "core/theme/hex_color.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/select/app_select_field.h"
#include "features/execution/models/execution_lots.h"

#include <QHBoxLayout>

namespace oravela {

ExecutionLotPicker::ExecutionLotPicker(const JsonList& lots, const std::optional<QString>& chosen, QWidget* parent)
    : QWidget(parent)
    , m_field(new AppSelectField(QStringLiteral("Lote"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QList<AppSelectOption> options;
    for (const QJsonObject& lot : groupLotsByLocation(lots)) {
        if (!lot.value(u"id").isString())
            continue;
        AppSelectOption option { lot.value(u"id").toString(), executionLotLabel(lot) };
        option.color = parseBrandColor(readText(lot, u"location_color")).value_or(QColor());
        options.append(option);
    }
    m_field->setSortByLabel(false);
    m_field->setOptions(options);
    m_field->setValue(chosen ? QVariant(*chosen) : QVariant());
    layout->addWidget(m_field, 1);
    connect(m_field, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        emit lotChosen(value.isNull() ? std::nullopt : std::optional(value.toString()));
    });
    std::optional<QJsonObject> reference = lotWithId(groupLotsByLocation(lots), chosen);
    if (!reference && !lots.isEmpty())
        reference = lots.front();
    if (const std::optional<QJsonObject> earlier = earlierExpiringLot(lots, reference)) {
        m_warning = new AppIconButton(AppIconKind::errorOutline, earlierLotWarning(*earlier), this);
        m_warning->setIconColor(appColors().danger);
        layout->addWidget(m_warning);
    }
}

} // namespace oravela

#include "moc_execution_lot_picker.cpp"
