#pragma once

#include "core/state/provider.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <deque>
#include <functional>

namespace oravela {

class OpenDialogsObserver;

// The prompts that open by themselves over the pages (the clinic question after a login, news, a survey, a
// reminder) take turns: one opens only while no dialog is open and nothing holds the turns; the others wait,
// in the order they asked, until it has closed. A prompt that opens on its own schedule holds the turns from
// the moment it is due until it is answered.
class PromptTurns : public QObject
{
    Q_OBJECT

public:
    explicit PromptTurns(OpenDialogsObserver& dialogs, QObject* parent = nullptr);

    // Runs `open` once the turns are free (at once when they are), unless `context` is gone by then. It is
    // expected to open its dialog before it returns, or to decide it has nothing to show.
    void whenFree(QObject* context, std::function<void()> open);
    // Held until `holder` releases it or is destroyed.
    void hold(QObject* holder);
    void release(const QObject* holder);
    bool isFree() const;
    int waiting() const { return int(m_waiting.size()); }

private:
    struct Waiting
    {
        QPointer<QObject> context;
        std::function<void()> open;
    };

    void serveLater();
    void serve();

    OpenDialogsObserver& m_dialogs;
    QSet<const QObject*> m_holders;
    std::deque<Waiting> m_waiting;
    bool m_serveQueued = false;
};

extern const Provider<PromptTurns> promptTurnsProvider;

} // namespace oravela
