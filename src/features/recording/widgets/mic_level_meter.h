#pragma once

#include <QWidget>

namespace oravela {

// Twenty bars that rise with the input level (0 to 1): green, then amber, then red.
class MicLevelMeter : public QWidget
{
    Q_OBJECT

public:
    explicit MicLevelMeter(QWidget* parent = nullptr);

    void setLevel(double level);
    double level() const { return m_level; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_level = 0.0;
};

} // namespace oravela
