#pragma once

#include <QDateTime>
#include <QLabel>

namespace oravela {

class WaitingTicker;

// How long an arrived patient has waited, "mm:ss" (hours in front once past the hour), counted each
// second (on the tick all waiting timers share) on the clinic's clock and coloured as the wait grows, in a
// pill with an hourglass.
class WaitingTimer final : public QLabel
{
    Q_OBJECT

public:
    explicit WaitingTimer(const QDateTime& since, QWidget* parent = nullptr);
    ~WaitingTimer() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QDateTime m_since;
    QColor m_color;
    WaitingTicker& m_ticker;
};

} // namespace oravela
