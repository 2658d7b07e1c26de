#pragma once

#include <QObject>

#include <chrono>

class QTimer;
class QWidget;

namespace oravela {

// Shows a widget's tooltip after a delay of its own rather than the platform's, and only when the pointer
// is still on the widget itself: not when something drawn over it (a floating panel) took the pointer
// meanwhile. Child of the widget it serves.
class DelayedToolTip : public QObject
{
    Q_OBJECT

public:
    DelayedToolTip(QWidget* widget, std::chrono::milliseconds delay);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();
    void cancel();

    QWidget* m_widget;
    QTimer* m_timer;
};

} // namespace oravela
