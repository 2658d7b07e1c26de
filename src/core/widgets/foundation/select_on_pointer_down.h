#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace oravela {

// Makes a choice as soon as the primary button goes down on a widget or anything inside it, before the
// press can move focus away (an option under a search box that closes when the box loses focus). The
// press still reaches the widget. One gesture chooses once: the press that bubbles up from a child, or a
// second press before the release, does not choose again. Owned by the widget; a choice that removes the
// widget must do so with deleteLater, as the press is still on its way to it.
class SelectOnPointerDown : public QObject
{
    Q_OBJECT

public:
    SelectOnPointerDown(QWidget* target, std::function<void()> onSelect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);

    std::function<void()> m_onSelect;
    bool m_pressed = false;
};

} // namespace oravela
