#pragma once

#include "core/json/json_read.h"
#include "core/widgets/data/app_surface_card.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

namespace oravela {

// Plans whose next visits are among their last, each leading to the patient's plans tab.
class PlanFinalStretchCard final : public AppSurfaceCard
{
    Q_OBJECT

public:
    PlanFinalStretchCard(const JsonList& rows, std::function<void(const QString&)> navigate, QWidget* parent);
};

// The first open setup step, with its button and "Agora não".
struct GettingStartedInputs
{
    QJsonValue gettingStarted;
    QSet<QString> skipped;
    std::function<void(const QString&)> onSkip {};
    std::function<void()> onBackup {};
    bool importHint = false;
    std::function<void(const QString&)> navigate {};
    // Run with the step's key by its button instead of going to the step's page (another page's own card).
    std::function<void(const QString&)> onStep {};
};

class GettingStartedCard final : public AppSurfaceCard
{
    Q_OBJECT

public:
    GettingStartedCard(GettingStartedInputs inputs, QWidget* parent);
};

// "Você sabia?": the first tip not used yet, until the user acts on one or puts tips off for the day.
class FeatureTipCard final : public AppSurfaceCard
{
    Q_OBJECT

public:
    FeatureTipCard(std::optional<QJsonObject> user, std::function<void(const QString&)> navigate, QWidget* parent);

private:
    void dismiss();
    void act(const QString& key, const QString& route);

    std::function<void(const QString&)> m_navigate;
};

} // namespace oravela
