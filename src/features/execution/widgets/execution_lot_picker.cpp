/*
 * Offers the lots of one item in a select field and shows a warning button beside it when the
 * choice deserves a second look. A selection refreshes the warning first and is then announced
 * through lotChosen; no choice is kept in a member. The lots and the day are copied at
 * construction, so a changed stock needs a new picker.
 */
#include "features/execution/widgets/execution_lot_picker.h"

#include "core/theme/app_colors.h"
#include "core/theme/hex_color.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/select/app_select_field.h"
#include "features/execution/models/execution_lots.h"

#include <QHBoxLayout>
#include <QToolTip>

namespace oravela {

ExecutionLotPicker::ExecutionLotPicker(
    const JsonList& lots, const std::optional<QString>& chosen, const QDate& today, QWidget* parent)
    : QWidget(parent)
    , m_lots(lots)
    , m_today(today)
    , m_field(new AppSelectField(QStringLiteral("Lote"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QList<AppSelectOption> options;
    for (const QJsonObject& lot : groupLotsByLocation(lots)) {
        // A lot without a text id could not be reported back as a choice, so it is not offered. It
        // stays in m_lots and still counts for the warning.
        if (!lot.value(u"id").isString())
            continue;
        AppSelectOption option { lot.value(u"id").toString(), executionLotLabel(lot, today) };
        option.color = parseBrandColor(readText(lot, u"location_color")).value_or(QColor());
        options.append(option);
    }
    // Keeps the order that groupLotsByLocation produced; sorting by label would break up the
    // groups.
    m_field->setSortByLabel(false);
    m_field->setOptions(options);
    m_field->setValue(chosen ? QVariant(*chosen) : QVariant());
    layout->addWidget(m_field, 1);
    // Connected after the initial value is set, so building the picker does not announce a choice.
    // A null value means no lot and travels as nullopt.
    connect(m_field, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        const std::optional<QString> lot = value.isNull() ? std::nullopt : std::optional(value.toString());
        refreshWarning(lot);
        emit lotChosen(lot);
    });
    refreshWarning(chosen);
}

// The chosen lot expired, or another good one expires before it (the first of the list when none is chosen).
void ExecutionLotPicker::refreshWarning(const std::optional<QString>& chosen)
{
    std::optional<QJsonObject> reference = lotWithId(m_lots, chosen);
    if (!reference && !m_lots.isEmpty())
        reference = m_lots.front();
    QString warning;
    // The expiry message needs a real choice: with nothing chosen, the first lot serves only as
    // the one that others are compared with.
    if (reference && chosen && lotHasExpired(*reference, m_today))
        warning = expiredLotWarning(*reference);
    else if (const std::optional<QJsonObject> earlier = earlierExpiringLot(m_lots, reference, m_today))
        warning = earlierLotWarning(*earlier);
    if (warning.isEmpty()) {
        // The pointer is cleared with the button because warning() reports its absence as null,
        // and the next warning creates a new one.
        delete m_warning;
        m_warning = nullptr;
        return;
    }
    if (!m_warning) {
        m_warning = new AppIconButton(AppIconKind::errorOutline, warning, this);
        m_warning->setObjectName(QStringLiteral("executionLotWarning"));
        m_warning->setIconName(QStringLiteral("warning"));
        m_warning->setIconColor(appColors().danger);
        layout()->addWidget(m_warning);
        // A press tells it too, not only a pause of the pointer over it.
        connect(m_warning, &QAbstractButton::clicked, m_warning, [button = m_warning] {
            QToolTip::showText(button->mapToGlobal(button->rect().center()), button->toolTip(), button);
        });
    }
    // Runs for an existing button too, whose text may have changed from one warning to the other.
    // The click handler reads the tooltip when pressed, so it shows the current text.
    m_warning->setToolTip(warning);
}

} // namespace oravela

#include "moc_execution_lot_picker.cpp"
