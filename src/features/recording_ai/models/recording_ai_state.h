#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The tabs of the recording dialog, in their order.
enum class RecordingTab { summary, transcript, conversation, analysis, postVisit };

// What is on its way in the recording dialog; each guards its own button against a second start.
struct RecordingAiBusy
{
    bool transcribing = false;
    bool generatingSummary = false;
    bool refining = false;
    bool savingSummary = false;
    bool savingTranscript = false;
    bool runningAnalyses = false;
    bool sending = false;
    bool decidingDeletion = false;
};

// The recording dialog's state without widgets: the session as the service last gave it, the AI outputs,
// the conversation and the saved prompts.
struct RecordingAiState
{
    QJsonObject session;
    JsonList turns;
    JsonList prompts;
    bool loadingPrompts = true;
    JsonList outputs;
    bool canAnalyze = false;
    // The saved prompt chosen as the summary's style; none: the default style.
    std::optional<QString> selectedStyleId;
    RecordingTab tab = RecordingTab::summary;
    bool editingSummary = false;
    bool editingLongTranscript = false;
    RecordingAiBusy busy;

    QString sessionId() const;
    bool hasTranscript() const;
    // A summary asked for or still being written.
    bool summarizing() const;
    bool analyzing() const;
    bool mayRunAnalyses(bool canWrite) const;
    std::optional<QJsonObject> selectedStyle() const;
};

} // namespace oravela
