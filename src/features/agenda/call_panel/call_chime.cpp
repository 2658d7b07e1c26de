#include "features/agenda/call_panel/call_chime.h"

#include "core/desktop/media_library.h"

#include <QObject>
#include <QUrl>

#include <memory>

namespace oravela {

namespace {

// The sound effect lives in the media library, loaded when the first panel makes its chime.
class SoundEffectCallChime final : public CallChime
{
public:
    SoundEffectCallChime()
    {
        if (const MediaFunctions* media = mediaFunctions())
            m_effect.reset(media->soundEffect(QUrl(QStringLiteral("qrc:/sounds/team-chat.wav")), nullptr));
    }

    void play() override
    {
        if (m_effect)
            QMetaObject::invokeMethod(m_effect.get(), "play");
    }

private:
    std::unique_ptr<QObject> m_effect;
};

} // namespace

std::unique_ptr<CallChime> CallChimeFactory::create() { return std::make_unique<SoundEffectCallChime>(); }

const Provider<CallChimeFactory> callChimeFactoryProvider { "callChimeFactoryProvider",
    [](ProviderScope&) { return std::make_unique<CallChimeFactory>(); } };

} // namespace oravela
