/*
 * Puts an event filter on the field that turns one key combination into a call of the callback;
 * the filter is the field's child and goes with it.
 */
#include "core/widgets/fields/send_on_ctrl_enter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include <utility>

namespace oravela {

namespace {

class CtrlEnterFilter final : public QObject
{
public:
    CtrlEnterFilter(QWidget* field, std::function<void()> send)
        : QObject(field)
        , m_send(std::move(send))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // On a Mac, Qt reports Cmd as ControlModifier and the Ctrl key as MetaModifier, so both
        // are accepted there.
        if (!enter || !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return QObject::eventFilter(watched, event);
        m_send();
        // Consumes the key, so no new line enters the text.
        return true;
    }

private:
    std::function<void()> m_send;
};

} // namespace

void sendOnCtrlEnter(QWidget* field, std::function<void()> send)
{
    field->installEventFilter(new CtrlEnterFilter(field, std::move(send)));
}

} // namespace oravela
