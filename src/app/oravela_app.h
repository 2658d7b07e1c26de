#pragma once

#include <QPointer>
#include <QWidget>

namespace oravela {

class AppOverlay;
class RootContentSource;

// The root of the UI inside the main window. It applies the theme, installs the app-wide behaviours
// and wraps the content in the app-wide layers:
//   - the capture area (what a screen capture shows), the root overlay: the content (the waiting screen
//     while a session restore lasts more than a moment, then the routed content behind the force-update
//     gate, inside the selection area of every page) with the notices and the update card above it;
//   - app-level layers above the capture area, which captures never show.
class OravelaApp : public QWidget
{
    Q_OBJECT
    // Qt's style sheet reads this property by name on every ancestor of each widget it styles: declared here, the
    // lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    // Reads its providers from the current scope.
    explicit OravelaApp(QWidget* parent = nullptr);
    ~OravelaApp() override;

    AppOverlay* overlay() const { return m_overlay; }
    QWidget* captureArea() const;
    bool isShowingRoutedContent() const { return m_routedContent != nullptr; }
    QWidget* routedContent() const { return m_routedContent; }

    // Adds a layer above the capture area (taking ownership); the layer places itself. A layer that hid itself
    // stays hidden until it shows itself.
    void addAppLevelLayer(QWidget* layer);

Q_SIGNALS:
    // The routed content (for example the login page) has been drawn for the first time.
    void routedContentDrawn();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showWaitingScreen();
    void showRoutedContent();
    bool isInsideRoutedContent(const QObject* object) const;

    RootContentSource& m_source;
    AppOverlay* m_overlay = nullptr;
    QPointer<QWidget> m_routedContent;
    bool m_routedDrawn = false;
};

} // namespace oravela
