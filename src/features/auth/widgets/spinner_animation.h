#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>

class QPainter;
class QTimer;

namespace oravela {

// The turning arc of a busy button. It ticks only while running and asks its owner to repaint.
class SpinnerAnimation : public QObject
{
    Q_OBJECT

public:
    explicit SpinnerAnimation(QObject* parent = nullptr);

    void setRunning(bool running);
    bool isRunning() const;
    void paint(QPainter& painter, const QRectF& box, const QColor& color, qreal stroke = 2.0) const;

Q_SIGNALS:
    void ticked();

private:
    QTimer* m_timer;
    int m_angle = 0;
};

} // namespace oravela
