#pragma once

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

namespace oravela {

class FloatingEditorDockController;

// The layer over the page area that shows the floating editors: the expanded one as a window in the
// bottom-right corner, the minimised ones as pills along the bottom. Clicks pass through wherever it
// draws nothing.
class FloatingEditorDock : public QWidget
{
    Q_OBJECT

public:
    explicit FloatingEditorDock(QWidget* parent = nullptr);

    // The window of an editor, or null when it has none (tests).
    QFrame* windowOf(const QString& id) const { return m_windows.value(id); }
    QWidget* pillRow() const { return m_pills; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();
    QFrame* makeWindow(const QString& id);
    void rebuildPills();
    void placeChildren();
    void confirmClose(const QString& id);

    FloatingEditorDockController& m_controller;
    QMap<QString, QFrame*> m_windows;
    QMap<QString, QLabel*> m_titles;
    QWidget* m_pills = nullptr;
};

} // namespace oravela
