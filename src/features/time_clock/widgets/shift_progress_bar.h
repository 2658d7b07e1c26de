#pragma once

#include <QWidget>

class QPainter;

namespace oravela {

// Paints the bar into `track` (the bar's own look, also drawn by widgets that paint their content).
void paintShiftProgress(QPainter& painter, const QRectF& track, int worked, int expected);

// Worked minutes against the day's expected journey: a rounded bar in the primary colour that turns to the
// tertiary one once the journey is complete. Takes no room when nothing is expected.
class ShiftProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit ShiftProgressBar(QWidget* parent = nullptr, int height = 8);

    void setMinutes(int worked, int expected);
    // The share filled, 0 to 1.
    double fill() const;
    bool isComplete() const { return m_expected > 0 && m_worked >= m_expected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_height;
    int m_worked = 0;
    int m_expected = 0;
};

} // namespace oravela
