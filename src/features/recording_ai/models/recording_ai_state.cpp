/*
 * Answers questions about the recording dialog from its plain state, joining what was started here
 * (`busy`) with what `pendingIn` finds in the outputs.
 */
#include "features/recording_ai/models/recording_ai_state.h"

#include "features/recording_ai/models/recording_ai_rules.h"

namespace oravela {

QString RecordingAiState::sessionId() const { return jsonIdAsString(session.value(u"id")).value_or(QString()); }

bool RecordingAiState::hasTranscript() const { return !session.value(u"transcript").toString().trimmed().isEmpty(); }

bool RecordingAiState::summarizing() const { return busy.generatingSummary || recording_ai::pendingIn(outputs, true); }

bool RecordingAiState::analyzing() const { return busy.runningAnalyses || recording_ai::pendingIn(outputs, false); }

bool RecordingAiState::mayRunAnalyses(bool canWrite) const { return canWrite && !analyzing(); }

std::optional<QJsonObject> RecordingAiState::selectedStyle() const
{
    if (!selectedStyleId)
        return std::nullopt;
    // A chosen id that matches no loaded prompt gives none, just like no choice, so a stale id
    // falls back to the default style.
    for (const QJsonObject& prompt : prompts)
        if (jsonIdAsString(prompt.value(u"id")) == selectedStyleId)
            return prompt;
    return std::nullopt;
}

} // namespace oravela
