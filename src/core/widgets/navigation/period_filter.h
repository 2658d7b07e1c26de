#pragma once

#include "core/time/period_selection.h"
#include "core/widgets/select/app_chip_select.h"

#include <optional>

namespace oravela {

struct DateRange;

// The period chooser of reports and lists: the "Período" chip with eight presets. A preset resolves on
// the computer's date, not on the clinic clock; "Personalizado" asks for a date range and keeps the
// previous preset when the dialog is dismissed. Later changes of the starting value by the owner do not
// move it.
class PeriodFilter : public AppChipSelect
{
    Q_OBJECT

public:
    explicit PeriodFilter(const PeriodSelection& value, QWidget* parent = nullptr);

    static PeriodSelection resolve(const QString& preset, QDate today) { return resolvePeriod(preset, today); }

    QString preset() const { return m_preset; }

Q_SIGNALS:
    void selectionChanged(const PeriodSelection& selection);

private:
    void onPresetChanged(const QVariant& key);

    QString m_preset;
    std::optional<std::pair<QDate, QDate>> m_customRange;
};

} // namespace oravela
