#pragma once

#include <QJsonObject>
#include <QWidget>

namespace oravela {

// One final-stretch row: the activity and its session, the badge of what is left and the day, wrapping onto
// more lines when the width asks; a tappable line reports clicks.
class PlanFinalStretchLine final : public QWidget
{
    Q_OBJECT

public:
    PlanFinalStretchLine(const QJsonObject& row, bool showPatient, bool tappable, QWidget* parent);

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_tappable;
};

} // namespace oravela
