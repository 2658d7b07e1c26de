/*
 * Hands waiting recordings and stashed texts over once, removing each entry from its container as
 * it is returned. Recordings leave in the order they arrived; a text is looked up by patient. An
 * empty result means nothing matched.
 */
#include "features/recording/recording_hand_offs.h"

#include <algorithm>

namespace oravela {

std::optional<FinalizedRecording> RecordingHandOffs::takePendingFor(const QString& patientId)
{
    // addPending appends, so the first match is the patient's oldest; a second recording waits for
    // the next call.
    const auto it = std::ranges::find(m_pending, patientId, &FinalizedRecording::patientId);
    if (it == m_pending.end())
        return std::nullopt;
    FinalizedRecording taken = *it;
    m_pending.erase(it);
    return taken;
}

std::optional<FinalizedRecording> RecordingHandOffs::takeOrphanPending()
{
    const auto it = std::ranges::find_if(
        m_pending, [this](const FinalizedRecording& recording) { return !hasViewer(recording.patientId); });
    if (it == m_pending.end())
        return std::nullopt;
    FinalizedRecording taken = *it;
    m_pending.erase(it);
    return taken;
}

std::optional<StashedAiText> RecordingHandOffs::takeStashed(const QString& patientId)
{
    const auto it = m_stashed.find(patientId);
    if (it == m_stashed.end())
        return std::nullopt;
    StashedAiText taken = std::move(it->second);
    m_stashed.erase(it);
    return taken;
}

// Attached viewers stay registered; what was waiting for them is dropped.
void RecordingHandOffs::clear()
{
    m_pending.clear();
    m_stashed.clear();
}

} // namespace oravela
