#pragma once

#include <QList>
#include <QString>

namespace oravela {

// One chip of a revenue wizard's step strip, worked out again on every change.
struct RevenueWizardStep
{
    QString label;
    // The step's data is complete (a check mark).
    bool done = false;
    // The chip may open the step.
    bool enabled = false;

    friend bool operator==(const RevenueWizardStep&, const RevenueWizardStep&) = default;
};

} // namespace oravela
