#pragma once

#include "core/time/period_selection.h"
#include "core/widgets/select/app_chip_select.h"

#include <QPointer>

#include <optional>

namespace oravela {

class ClinicClock;
struct DateRange;

// The period chooser of reports and lists: the "Período" chip with eight presets. A preset resolves on
// the clinic's date (the clinic clock), so a desktop in another time zone still sees the clinic's
// month; "Personalizado" asks for a date range and keeps the previous preset when the dialog is
// dismissed. Later changes of the starting value by the owner do not move it.
class PeriodFilter : public AppChipSelect
{
    Q_OBJECT

public:
    // `clock` null: the scope's clinic clock, or the computer's date without a scope.
    explicit PeriodFilter(const PeriodSelection& value, ClinicClock* clock = nullptr, QWidget* parent = nullptr);

    static PeriodSelection resolve(const QString& preset, QDate today) { return resolvePeriod(preset, today); }

    QString preset() const { return m_preset; }
    QDate today() const;

Q_SIGNALS:
    void selectionChanged(const PeriodSelection& selection);

private:
    void onPresetChanged(const QVariant& key);

    QString m_preset;
    std::optional<std::pair<QDate, QDate>> m_customRange;
    QPointer<ClinicClock> m_clock;
};

} // namespace oravela
