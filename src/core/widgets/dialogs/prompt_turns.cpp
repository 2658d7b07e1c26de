#include "core/widgets/dialogs/prompt_turns.h"

#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/open_dialogs_observer.h"

#include <QTimer>

namespace oravela {

const Provider<PromptTurns> promptTurnsProvider { "promptTurnsProvider",
    [](ProviderScope& scope) { return std::make_unique<PromptTurns>(scope.read(openDialogsObserverProvider)); } };

PromptTurns::PromptTurns(OpenDialogsObserver& dialogs, QObject* parent)
    : QObject(parent)
    , m_dialogs(dialogs)
{
    connect(&m_dialogs, &Notifier::changed, this, &PromptTurns::serveLater);
}

bool PromptTurns::isFree() const { return m_holders.isEmpty() && m_dialogs.openCount() == 0; }

void PromptTurns::whenFree(QObject* context, std::function<void()> open)
{
    m_waiting.push_back({ context, std::move(open) });
    serve();
}

void PromptTurns::hold(QObject* holder)
{
    if (m_holders.contains(holder))
        return;
    m_holders.insert(holder);
    connect(holder, &QObject::destroyed, this, [this, holder] { release(holder); });
}

void PromptTurns::release(const QObject* holder)
{
    if (m_holders.remove(holder))
        serveLater();
}

// On a later turn: a dialog that has just closed may have its answer handled by one that follows it at once (a
// question after a quick close), and a holder may be letting go inside a teardown.
void PromptTurns::serveLater()
{
    if (m_serveQueued || m_waiting.empty())
        return;
    m_serveQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_serveQueued = false;
        serve();
    });
}

void PromptTurns::serve()
{
    // Each prompt opens its dialog before it returns, which takes the turns again; one that had nothing to show
    // leaves them to the next.
    while (isFree() && !m_waiting.empty()) {
        Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        if (next.context)
            next.open();
    }
}

} // namespace oravela

#include "moc_prompt_turns.cpp"
