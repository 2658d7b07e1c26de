/*
 * Shows one button at the left edge and runs the caller's function on a click; no sound is loaded
 * or played here.
 */
#include "core/audio/audio_player_view.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/app_icons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace oravela {

AudioPlayerView::AudioPlayerView(std::function<void()> play, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton* button = makeOutlinedButton(QStringLiteral("Reproduzir áudio"), this);
    button->setIcon(appIcon(AppIconKind::playCircle, palette().color(QPalette::ButtonText), 18));
    layout->addWidget(button);
    layout->addStretch();
    // An empty function is allowed: the click then does nothing, where calling it would throw.
    connect(button, &QPushButton::clicked, this, [play = std::move(play)] {
        if (play)
            play();
    });
}

} // namespace oravela

#include "moc_audio_player_view.cpp"
