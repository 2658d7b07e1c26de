#pragma once

#include <QPointer>
#include <QWidget>

namespace oravela {

// A widget that shows one content widget filling it and, above it, floating layers (the notice stack and
// other app-wide floating elements). Layers lay themselves out within the overlay's rectangle and
// receive clicks only where they actually are, so the content stays usable around them.
class AppOverlay : public QWidget
{
    Q_OBJECT
    // Qt's style sheet reads this property by name on every ancestor of each widget it styles: declared here, the
    // lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    explicit AppOverlay(QWidget* parent = nullptr);
    ~AppOverlay() override;

    // Shows `content` (taking ownership); the previous content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Adds a floating layer above the content and the earlier layers (taking ownership).
    void addLayer(QWidget* layer);

    // The outermost overlay that holds `context` (a dialog counts as held by its parent window), or null.
    static AppOverlay* rootOf(QWidget* context);
    // The overlay of the program's main window (a visible window of no other), or null: where a notice goes
    // when the page that asked for it has closed.
    static AppOverlay* ofMainWindow();

Q_SIGNALS:
    // The overlay's size changed: layers place themselves again.
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Guarded: a content deleted by its owner must not be deleted again here.
    QPointer<QWidget> m_content;
};

} // namespace oravela
