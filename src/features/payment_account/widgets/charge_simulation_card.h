#pragma once

#include <QJsonObject>
#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;
class QProgressBar;
class QVariantAnimation;

namespace oravela {

// The provider's fee estimate of the current choice: a thin bar while it is asked, nothing without one, else
// the fee, the net amount, what the patient pays with the fee passed on and the instalment value.
class ChargeSimulationCard : public QWidget
{
    Q_OBJECT

public:
    explicit ChargeSimulationCard(QWidget* parent = nullptr);

    void setEstimate(const std::optional<QJsonObject>& simulation, bool simulating);
    // What the card shows now, for tests: "", "progress" or the estimate's lines.
    QString shownText() const;

private:
    void rebuild();
    QWidget* estimateBox(const QJsonObject& simulation);

    std::optional<QJsonObject> m_simulation;
    bool m_simulating = false;
    QString m_shownKey;
    QWidget* m_content = nullptr;
    QGraphicsOpacityEffect* m_fade;
    QVariantAnimation* m_fadeIn;
};

} // namespace oravela
