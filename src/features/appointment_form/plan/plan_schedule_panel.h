#pragma once

#include <QFrame>
#include <QJsonObject>

class QScrollArea;

namespace oravela {

class ClinicClock;
class ElidedLabel;

// The open plan's protocol schedule, in a column beside the form on wide windows ("planSchedulePanel").
class PlanSchedulePanel : public QFrame
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 420;

    explicit PlanSchedulePanel(QWidget* parent = nullptr);

    void showPlan(const QJsonObject& plan, const ClinicClock& clock);
    QString shownTitle() const;

Q_SIGNALS:
    // "Fechar cronograma".
    void closeRequested();

private:
    ElidedLabel* m_title = nullptr;
    QScrollArea* m_body = nullptr;
};

} // namespace oravela
