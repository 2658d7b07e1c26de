#include "features/agenda/call_panel/call_chime.h"

#include <QSoundEffect>
#include <QUrl>

namespace oravela {

namespace {

class SoundEffectCallChime final : public CallChime
{
public:
    SoundEffectCallChime() { m_effect.setSource(QUrl(QStringLiteral("qrc:/sounds/team-chat.wav"))); }

    void play() override { m_effect.play(); }

private:
    QSoundEffect m_effect;
};

} // namespace

std::unique_ptr<CallChime> CallChimeFactory::create() { return std::make_unique<SoundEffectCallChime>(); }

const Provider<CallChimeFactory> callChimeFactoryProvider { "callChimeFactoryProvider",
    [](ProviderScope&) { return std::make_unique<CallChimeFactory>(); } };

} // namespace oravela
