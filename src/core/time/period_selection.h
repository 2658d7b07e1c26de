#pragma once

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>

namespace oravela {

// A period of a report or list: its preset key and its dates. `end` is the last day of the period
// (inclusive). "all" has no dates; "custom" has both when the user chose them.
struct PeriodSelection
{
    QString preset;
    QDate start;
    QDate end;

    bool operator==(const PeriodSelection&) const = default;
};

struct PeriodPreset
{
    QString key;
    QString label;
};

// The presets in the order the chooser lists them.
const QList<PeriodPreset>& periodPresets();

// The selection of a preset on the day `today`: whole calendar months ending with the current month.
// "custom" gives no dates; any key outside the presets gives "all".
PeriodSelection resolvePeriod(const QString& preset, QDate today);

} // namespace oravela

Q_DECLARE_METATYPE(oravela::PeriodSelection)
