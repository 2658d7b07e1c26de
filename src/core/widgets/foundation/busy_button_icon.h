#pragma once

#include <QColor>
#include <QIcon>
#include <QObject>

class QPushButton;
class QTimer;

namespace oravela {

// Turns a button's icon into a small turning arc while its work runs; the label stays as it is.
class BusyButtonIcon : public QObject
{
    Q_OBJECT

public:
    BusyButtonIcon(QPushButton* button, const QColor& color);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

private:
    void drawFrame();

    QPushButton* m_button;
    QColor m_color;
    QIcon m_restingIcon;
    QTimer* m_timer;
    int m_angle = 0;
    bool m_busy = false;
};

} // namespace oravela
