/*
 * Keeps a first-in, first-out queue of prepared answers per dialog key, shared through the scope's
 * provider.
 */
#include "core/widgets/dialogs/modal_answers.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<ModalAnswers> modalAnswersProvider { "modalAnswersProvider",
    [](ProviderScope&) { return std::make_unique<ModalAnswers>(); } };

void ModalAnswers::answerNext(const QString& key, std::optional<QVariant> answer)
{
    m_answers[key].push_back(std::move(answer));
}

// The outer optional tells whether an answer was queued, the inner one is the answer itself, so a
// queued dismissal differs from an empty queue.
std::optional<std::optional<QVariant>> ModalAnswers::take(const QString& key)
{
    const auto it = m_answers.find(key);
    // A used-up queue keeps its key in the hash, so finding the key is not enough.
    if (it == m_answers.end() || it->empty())
        return std::nullopt;
    std::optional<QVariant> answer = std::move(it->front());
    it->pop_front();
    return answer;
}

bool ModalAnswers::hasPending(const QString& key) const
{
    const auto it = m_answers.constFind(key);
    return it != m_answers.constEnd() && !it->empty();
}

std::optional<std::optional<QVariant>> takeModalAnswer(const QString& key)
{
    if (!ProviderScope::hasCurrent())
        return std::nullopt;
    return readProvider(modalAnswersProvider).take(key);
}

} // namespace oravela

#include "moc_modal_answers.cpp"
