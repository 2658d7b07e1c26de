#pragma once

#include "core/audio/audio_capture.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "features/recording/recording_controller.h"

#include "manual_clock.h"
#include "stand_in_audio_capture.h"

#include <memory>

namespace oravela::tests {

// A chime that counts instead of sounding.
class CountingChime final : public RecordingChime
{
public:
    void play() override { ++plays; }
    int plays = 0;
};

// What a recording needs in a test: the stand-in microphone, a clock the test moves and a silent chime,
// installed in a scope before anything reads them.
struct RecordingBench
{
    void install(ProviderScope& scope)
    {
        scope.overrideWith(audioCaptureFactoryProvider,
            [this](ProviderScope&) { return std::make_unique<StandInAudioCaptureFactory>(microphone); });
        scope.overrideWithValue<AppClock>(appClockProvider, clock);
        scope.overrideWithValue<RecordingChime>(recordingChimeProvider, chime);
        // Enough bytes for a take of a few minutes to count as audio.
        microphone.nextTake = take('A');
    }
    static QByteArray take(char mark) { return QByteArray(200000, mark); }

    StandInMicrophone microphone;
    ManualClock clock;
    CountingChime chime;
};

} // namespace oravela::tests
