#pragma once

#include <QList>
#include <QPushButton>
#include <QWidget>

namespace oravela {

// The button area of a dialog, laid out by the window's width class every time the window is resized:
// - up to two buttons on a window that is not compact: one row aligned to the end;
// - more than two on a window that is not compact: wrapping lines aligned to the end;
// - more than two on a compact window: one strip that scrolls and can be dragged sideways;
// - one or two on a compact window: one row of equally stretched buttons, except that a leading text
//   button ("Cancelar") takes at most a third of the window and the other button the rest.
class DialogActions : public QWidget
{
    Q_OBJECT

public:
    enum class Arrangement { endRow, wrap, dragStrip, stretchedRow };

    explicit DialogActions(QList<QPushButton*> actions, QWidget* parent = nullptr);

    Arrangement arrangement() const { return m_arrangement; }
    const QList<QPushButton*>& actions() const { return m_actions; }
    // Lays the buttons out again for the current window width.
    void relayout();

    static Arrangement arrangementFor(int actionCount, bool compactWindow);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void clearLayout();
    void reserveWrappedLines();

    QList<QPushButton*> m_actions;
    Arrangement m_arrangement = Arrangement::endRow;
    bool m_arranged = false;
};

} // namespace oravela
