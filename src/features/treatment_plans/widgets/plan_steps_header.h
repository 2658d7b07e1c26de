#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

namespace oravela {

// The five numbered steps of the plan editor as pills ("1. Informações" › "2. Composição" …) in a row that
// scrolls and drags sideways: the current one filled, earlier ones tinted, later ones plain.
class PlanStepsHeader : public QWidget
{
    Q_OBJECT

public:
    explicit PlanStepsHeader(QWidget* parent = nullptr);

    void setCurrent(int step);
    void setLocked(bool locked);
    QPushButton* pill(int step) const { return m_pills.value(step); }

Q_SIGNALS:
    void stepRequested(int step);

private:
    void paintPills();

    QList<QPushButton*> m_pills;
    int m_current = 0;
};

} // namespace oravela
