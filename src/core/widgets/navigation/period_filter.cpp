/*
 * Fills a chip select with the period presets and turns a pick into a PeriodSelection. An ordinary
 * preset is stored, resolved and emitted at once; the custom one goes through a date range dialog
 * and is stored and emitted only on confirmation. The last confirmed range is kept for the next
 * time the dialog opens.
 */
#include "core/widgets/navigation/period_filter.h"

#include "core/async/while_alive.h"
#include "core/widgets/dialogs/compact_date_range_dialog.h"

namespace oravela {

namespace {

QList<AppSelectOption> presetOptions()
{
    QList<AppSelectOption> options;
    for (const PeriodPreset& preset : periodPresets())
        options.append(labeledValueOption(preset.label, preset.key));
    return options;
}

} // namespace

PeriodFilter::PeriodFilter(const PeriodSelection& value, QWidget* parent)
    : AppChipSelect(QStringLiteral("Período"), parent)
    , m_preset(value.preset)
{
    setObjectName(QStringLiteral("periodFilter"));
    setLabelWhenEmpty(false);
    setIcon(AppIconKind::calendar);
    setOptions(presetOptions());
    setValue(m_preset);
    // A custom starting value with an invalid date leaves no remembered range, so the dialog then
    // opens without an initial one.
    if (value.preset == u"custom" && value.start.isValid() && value.end.isValid())
        m_customRange = std::pair(value.start, value.end);
    // Connected after setValue, so the starting value does not run onPresetChanged or emit
    // selectionChanged.
    connect(this, &AppChipSelect::valueChanged, this, &PeriodFilter::onPresetChanged);
}

void PeriodFilter::onPresetChanged(const QVariant& key)
{
    if (key.isNull())
        return;
    const QString preset = key.toString();
    if (preset != u"custom") {
        m_preset = preset;
        Q_EMIT selectionChanged(resolve(preset, QDate::currentDate()));
        return;
    }
    // The chip keeps the previous preset until a range is confirmed.
    setValue(m_preset);
    std::optional<DateRange> initial;
    if (m_customRange)
        initial = DateRange { m_customRange->first, m_customRange->second };
    DateRangeDialogSettings settings;
    settings.title = QStringLiteral("Período personalizado");
    whileAlive(this, showCompactDateRangeDialog(this, initial, settings), [this](std::optional<DateRange> range) {
        if (!range)
            return;
        m_preset = QStringLiteral("custom");
        m_customRange = std::pair(range->start, range->end);
        setValue(m_preset);
        Q_EMIT selectionChanged(PeriodSelection { m_preset, range->start, range->end });
    });
}

} // namespace oravela

#include "moc_period_filter.cpp"
