#pragma once

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace oravela::tests {

// Notes the first paint of a widget or of anything inside it. Qt sends a widget no paint at all while
// opaque children cover it (a page filled by a table's viewport), so a watch on the widget alone can wait
// for ever on a screen that is drawn.
class SubtreePaintWatch final : public QObject
{
public:
    explicit SubtreePaintWatch(QWidget* root)
        : m_root(root)
    {
        qApp->installEventFilter(this);
    }
    ~SubtreePaintWatch() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(SubtreePaintWatch)

    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && m_root) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            m_painted = widget && (widget == m_root || m_root->isAncestorOf(widget));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_root;
    bool m_painted = false;
};

// Asks for a new frame of `root` and of everything shown inside it: an update of a covered widget alone
// paints nothing.
inline void requestSubtreePaint(QWidget* root)
{
    root->update();
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (child->isVisible())
            child->update();
    }
}

} // namespace oravela::tests
