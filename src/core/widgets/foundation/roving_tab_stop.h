#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace oravela {

// A row of buttons that Tab enters once: the arrows (and Home, End) walk it, Space or Enter presses, Tab
// leaves it. Clicking a button takes no focus, so a bar over a text field leaves the caret where it was. The row's
// widget draws the ring around the button that holds the keyboard focus.
class RovingTabStop : public QObject
{
    Q_OBJECT

public:
    RovingTabStop(QWidget* row, QList<QAbstractButton*> buttons, QColor ring);

    QAbstractButton* tabStop() const { return m_stop; }
    void setRingColor(const QColor& ring);
    const QList<QAbstractButton*>& buttons() const { return m_buttons; }
    // Puts the row right after `anchor` in the window's Tab order (where it stands when none), then
    // `following` after the row.
    void chain(QWidget* anchor, const QList<QWidget*>& following) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool moveFrom(QAbstractButton* from, int key);
    void makeStop(QAbstractButton* button);
    void paintRing() const;

    QWidget* m_row;
    QList<QAbstractButton*> m_buttons;
    QPointer<QAbstractButton> m_stop;
    QColor m_ring;
};

} // namespace oravela
