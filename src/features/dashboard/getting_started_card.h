#pragma once

#include "core/widgets/data/app_surface_card.h"

#include <QJsonValue>
#include <QSet>
#include <QString>

#include <functional>

namespace oravela {

// What the getting-started card shows: the setup steps as the service reports them ({"steps": [{"key",
// "done"}]}), those put off, and what its buttons do.
struct GettingStartedInputs
{
    QJsonValue gettingStarted;
    QSet<QString> skipped;
    std::function<void(const QString&)> onSkip {};
    // The old-system backup link of the first patient's step; none without it.
    std::function<void()> onBackup {};
    // The spreadsheet-import link of the first patient's step.
    bool importHint = false;
    // Follows a step's route (its main button, the import link).
    std::function<void(const QString&)> navigate {};
    // Instead of following the step's route, the main button runs this for the step's key.
    std::function<void(const QString&)> act {};
};

// "Primeiros passos": the first open setup step, with its button and "Agora não"; hidden when none is open.
class GettingStartedCard final : public AppSurfaceCard
{
    Q_OBJECT

public:
    GettingStartedCard(GettingStartedInputs inputs, QWidget* parent);
};

} // namespace oravela
