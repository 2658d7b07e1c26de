#pragma once

#include <QColor>
#include <QIcon>
#include <QObject>

class QPushButton;
class QTimer;

namespace oravela {

// Turns a button's icon into a small turning arc while its work runs; the label stays as it is, or, for a
// button whose arc stands in place of its label, goes while the arc turns (the button keeps its width).
class BusyButtonIcon : public QObject
{
    Q_OBJECT

public:
    enum class Place { icon, label };

    BusyButtonIcon(QPushButton* button, const QColor& color, Place place = Place::icon);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

private:
    void drawFrame();

    QPushButton* m_button;
    QColor m_color;
    QIcon m_restingIcon;
    QString m_restingText;
    int m_restingMinimumWidth = 0;
    Place m_place;
    QTimer* m_timer;
    int m_angle = 0;
    bool m_busy = false;
};

} // namespace oravela
