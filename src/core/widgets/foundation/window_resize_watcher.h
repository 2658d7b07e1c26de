#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace oravela {

// Runs `onChange` whenever the window that decides a widget's layout is resized, and when the widget is
// shown (it may have moved to another window). For a widget inside a dialog that window is the one the
// dialog opened over. Owned by the widget.
class WindowResizeWatcher : public QObject
{
    Q_OBJECT

public:
    WindowResizeWatcher(QWidget* widget, std::function<void()> onChange);

    // The window whose width decides the widget's layout.
    static QWidget* decidingWindow(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QWidget* m_widget;
    std::function<void()> m_onChange;
    QPointer<QWidget> m_window;
};

} // namespace oravela
