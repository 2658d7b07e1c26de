#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <optional>

class QWidget;

namespace oravela {

// The one rule for where the program's floating things (the team chat's button, the support chip and the
// draft bar, the update card, the recording panel, the editors' pills, notices) may sit over a surface: never
// on one of the surface's own controls. A floating thing asks for its place; when that covers a control it
// slides along its edge (up from a bottom corner, down from the top) to the nearest place that covers none,
// `gap` pixels clear of them. Where there is no such place, the caller reserves room for it instead (a
// dialog keeps a strip of its own for the chip) or keeps the place it asked for.
enum class FloatingSlide { up, down, left, right };

struct FloatingClearance
{
    // In the coordinates of the widget the floating thing is placed in.
    QRect wanted;
    // Where it may go, in the same coordinates.
    QRect bounds;
    QList<FloatingSlide> slides;
    int gap = 8;
};

// The nearest place to `wanted` along the slides that covers none of `obstacles`; none when every slide runs
// out of `bounds` first.
std::optional<QRect> clearOfObstacles(const FloatingClearance& request, const QList<QRect>& obstacles);

// Whether a floating thing must keep off `widget`: buttons, fields, selects, spin boxes, sliders, tab bars and
// text areas that take typing, or a widget that says so with the "floatingObstacle" property (true or false).
bool isFloatingObstacle(const QWidget* widget);

// The shown controls of `surface` (each cut to what its parents let show), in `into`'s coordinates; `ignore`
// and their children are left out, and so are other windows (the dialogs over a window). With `within`
// (in `into`'s coordinates), only those meeting it.
QList<QRect> controlsUnder(
    const QWidget* surface, const QWidget* into, const QList<const QWidget*>& ignore = {}, const QRect& within = {});

// `request.wanted` moved clear of `surface`'s controls and of `also` (rects in `into`'s coordinates), or
// as asked when it cannot be.
QRect placeClearOf(const QWidget* surface, const QWidget* into, const FloatingClearance& request,
    const QList<const QWidget*>& ignore = {}, const QList<QRect>& also = {});

// Tells, once per turn of the event loop, that a widget of `surface` was shown, hidden, moved or resized, so
// whatever floats over it places itself again. Changes of the ignored widgets (the floating thing itself)
// are not told.
class FloatingSurfaceWatch : public QObject
{
    Q_OBJECT

public:
    explicit FloatingSurfaceWatch(QWidget* surface, QObject* parent = nullptr);
    ~FloatingSurfaceWatch() override;

    QWidget* surface() const { return m_surface; }
    void ignore(QWidget* widget);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isIgnored(const QWidget* widget) const;
    void schedule();

    QPointer<QWidget> m_surface;
    QList<QPointer<QWidget>> m_ignored;
    bool m_scheduled = false;
};

} // namespace oravela
