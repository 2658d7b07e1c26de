#include "core/utils/after_next_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace oravela {

namespace {

QEvent::Type taskEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Carries the task; a child of the context, so it goes when the context goes.
class PendingTask final : public QObject
{
public:
    PendingTask(QObject* context, std::function<void()> task)
        : QObject(context)
        , m_task(std::move(task))
    {
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != taskEventType())
            return QObject::event(event);
        const std::function<void()> task = std::move(m_task);
        deleteLater();
        task();
        return true;
    }

private:
    std::function<void()> m_task;
};

} // namespace

void afterNextFrame(QObject* context, std::function<void()> task)
{
    auto* pending = new PendingTask(context, std::move(task));
    // Screen updates wait in the queue at Qt::LowEventPriority: one step lower comes after them.
    QCoreApplication::postEvent(pending, new QEvent(taskEventType()), Qt::LowEventPriority - 1);
}

} // namespace oravela
