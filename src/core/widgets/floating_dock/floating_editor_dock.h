#pragma once

#include "core/widgets/floating_dock/floating_editor_window_geometry.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QAbstractScrollArea;
class QFrame;
class QLabel;

namespace oravela {

class ElidedLabel;
class FloatingDockDragHandle;
class FloatingSurfaceWatch;
class FloatingEditorDockController;
class FloatingWindowTransition;

// The layer over the page area that shows the floating editors: the expanded one as a window in the
// bottom-right corner, the minimised ones as pills along the bottom. Clicks pass through wherever it
// draws nothing. On a wide layer the window moves by its title bar and grows by its left and top edges;
// the place and size are shared by every floating editor and stored when a drag ends.
class FloatingEditorDock : public QWidget
{
    Q_OBJECT

public:
    explicit FloatingEditorDock(QWidget* parent = nullptr);
    ~FloatingEditorDock() override;

    // The page area under the layer: the pills keep off its controls (the kit's floating rule).
    void setSurface(QWidget* surface);

    // The window of an editor, or null when it has none (tests).
    QFrame* windowOf(const QString& id) const { return m_windows.value(id).frame; }
    // What draws an editor's window while it scales and fades between expanded and minimised.
    FloatingWindowTransition* transitionOf(const QString& id) const { return m_windows.value(id).transition; }
    QWidget* pillRow() const { return m_pills; }
    // The title bar (move) and the left, top and corner grips (resize) of an editor's window.
    FloatingDockDragHandle* titleBarOf(const QString& id) const { return m_windows.value(id).bar; }
    FloatingDockDragHandle* leftGripOf(const QString& id) const { return m_windows.value(id).left; }
    FloatingDockDragHandle* topGripOf(const QString& id) const { return m_windows.value(id).top; }
    FloatingDockDragHandle* cornerGripOf(const QString& id) const { return m_windows.value(id).corner; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Window
    {
        QFrame* frame = nullptr;
        ElidedLabel* title = nullptr;
        QWidget* grip = nullptr;
        FloatingDockDragHandle* bar = nullptr;
        FloatingDockDragHandle* left = nullptr;
        FloatingDockDragHandle* top = nullptr;
        FloatingDockDragHandle* corner = nullptr;
        FloatingWindowTransition* transition = nullptr;
        bool minimized = false;
    };

    void sync();
    Window makeWindow(const QString& id);
    FloatingDockDragHandle* makeBar(Window& window, const QString& id);
    FloatingDockDragHandle* makeGrip(QFrame* frame, Qt::CursorShape cursor, QPointF axes);
    // `moving`: a new pill slides in.
    void rebuildPills(bool moving);
    void placeChildren();
    void placeWindow(const Window& window) const;
    void confirmClose(const QString& id);

    FloatingEditorDockController& m_controller;
    QMap<QString, Window> m_windows;
    QWidget* m_pills = nullptr;
    FloatingEditorWindowGeometry m_geometry;
    QPointer<QWidget> m_surface;
    // The minimised editors whose pills were shown: only a new one slides in.
    QStringList m_pillIds;
    std::unique_ptr<FloatingSurfaceWatch> m_surfaceWatch;
    // The lists of the surface left room under their rows for the pills.
    QList<QPointer<QAbstractScrollArea>> m_roomedLists;
};

} // namespace oravela
