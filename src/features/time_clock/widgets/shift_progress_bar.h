#pragma once

#include <QWidget>

namespace oravela {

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
