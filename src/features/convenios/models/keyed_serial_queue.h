#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>

namespace oravela {

// Runs the operations given under one key one after the other, in the order they were given; operations of
// different keys run side by side. An operation reports its own outcome (it must not throw), so a failure
// never holds back the ones after it. Operations still waiting are dropped with the queue.
class KeyedSerialQueue : public QObject
{
    Q_OBJECT

public:
    using Operation = std::function<QCoro::Task<>()>;

    using QObject::QObject;

    void enqueue(const QString& key, Operation operation);
    // Whether an operation of the key is running or waiting.
    bool isBusy(const QString& key) const { return m_waiting.contains(key); }
    bool isIdle() const { return m_waiting.isEmpty(); }

Q_SIGNALS:
    // The last operation of every key has finished.
    void idle();

private:
    QCoro::Task<> drain(QString key);

    QHash<QString, std::deque<Operation>> m_waiting;
};

} // namespace oravela
