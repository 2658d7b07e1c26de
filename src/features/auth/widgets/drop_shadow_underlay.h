#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace oravela {

// How the soft shadow under a rounded widget with an opaque edge looks.
struct DropShadowLook
{
    QColor color;
    QPoint offset;
    qreal blurRadius = 0;
    qreal cornerRadius = 0;
    // A disabled target casts no shadow (its flat look has none).
    bool hiddenWhileDisabled = false;
};

// The blurred rounded-rect shadow of `target`, painted by a sibling just below it. It stands in for a
// QGraphicsDropShadowEffect, which renders the target with all its children into a fresh pixmap and
// blurs it on every paint: here one small blurred tile is made once and stretched along the straight
// sides. The underlay follows the target's parent, geometry, stacking, visibility and lifetime.
class DropShadowUnderlay : public QWidget
{
    Q_OBJECT

public:
    DropShadowUnderlay(QWidget* target, DropShadowLook look);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Axis
    {
        int shapeExtent;
        int margin;
    };

    void followParent();
    void followGeometry();
    void followVisibility();
    int padding() const;
    Axis axisFor(int targetExtent) const;
    const QPixmap& tile(Axis horizontal, Axis vertical);

    QWidget* m_target;
    DropShadowLook m_look;
    QPixmap m_tile;
    QSize m_tileShape;
};

} // namespace oravela
