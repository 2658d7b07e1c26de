#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// How often a plan line happens: the nine keys a plan's items carry, in the order the select offers them.
struct PlanFrequency
{
    QString key {};
    QString label {};
    // None for "single": such a line never repeats, so it gets no recurrence offer nor spacing warning.
    std::optional<int> intervalWeeks {};
};

const QList<PlanFrequency>& planLineFrequencies();
bool isPlanFrequencyKey(const QString& key);
// "Único" for a missing or unknown key.
QString planFrequencyLabel(const QString& key);
std::optional<int> planFrequencyIntervalWeeks(const QString& key);

} // namespace oravela
