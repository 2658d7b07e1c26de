/*
 * Takes one voice note through the phases opening, recording, sending and closed, never backwards.
 * The first show starts a coroutine that opens the microphone; a ticker then refreshes the counter
 * and ends the take at the limit. Stopping and delivering run in a second coroutine. Nobody awaits
 * either one, so each catches the recorder's failures itself and checks after its waits that the
 * bar still exists. Every ending passes through close, which tells the owner.
 */
#include "core/audio/voice_note_recording_bar.h"

#include "core/audio/consultation_audio_recorder.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/color/color_dot_pixmap.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

namespace oravela {

// Negative input counts as zero and minutes are not wrapped into hours: 5 gives "0:05", 75 gives
// "1:15" and 3700 gives "61:40".
QString voiceNoteClock(int seconds)
{
    const int safe = std::max(0, seconds);
    return QStringLiteral("%1:%2").arg(safe / 60).arg(safe % 60, 2, 10, QLatin1Char('0'));
}

VoiceNoteRecordingBar::VoiceNoteRecordingBar(Deliver deliver, QWidget* parent)
    : QWidget(parent)
    , m_deliver(std::move(deliver))
    , m_recorder(new ConsultationAudioRecorder(this))
    , m_spinner(new BusySpinner(18, appColors().inkMuted, this))
    , m_status(new QLabel(this))
    , m_cancel(makeTextButton(QStringLiteral("Cancelar"), this))
    , m_send(makeFilledButton(QStringLiteral("Enviar áudio"), this))
{
    setObjectName(QStringLiteral("voiceNoteRecordingBar"));
    m_status->setObjectName(QStringLiteral("voiceNoteStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_send->setIcon(appIcon(AppIconKind::send, Qt::white, 18));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(8);
    auto* dot = new QLabel(this);
    dot->setObjectName(QStringLiteral("voiceNoteRecordingDot"));
    dot->setPixmap(colorDotPixmap(appColors().danger, 16, devicePixelRatioF()));
    dot->setFixedSize(16, 16);
    layout->addWidget(dot);
    layout->addWidget(m_spinner);
    layout->addWidget(m_status, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_send);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &VoiceNoteRecordingBar::cancel);
    connect(m_send, &QPushButton::clicked, this, &VoiceNoteRecordingBar::finish);
    render();
}

VoiceNoteRecordingBar::~VoiceNoteRecordingBar() = default;

void VoiceNoteRecordingBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget can be shown many times; only the first show may open the microphone. The flag is
    // set before start, which runs at once up to its first wait and may already close the bar.
    if (m_started)
        return;
    m_started = true;
    start();
}

QCoro::Task<> VoiceNoteRecordingBar::start()
{
    QPointer<VoiceNoteRecordingBar> self(this);
    if (!m_recorder->microphoneAllowed()) {
        AppNotice::error(this, QStringLiteral("Libere o microfone no navegador para gravar áudio."));
        close();
        co_return;
    }
    std::exception_ptr failure;
    try {
        QCoro::Task<void> opening = m_recorder->start();
        co_await std::move(opening);
    } catch (...) {
        // Only stored here, so that the check for a bar that is gone or cancelled comes before any
        // notice.
        failure = std::current_exception();
    }
    // `self` is tested first, since reading the phase of a destroyed bar would be invalid. A
    // cancel during opening has set the phase to closed, so a late success does not start the
    // ticker and a late failure is not told.
    if (!self || m_phase != Phase::opening)
        co_return;
    if (failure) {
        AppNotice::error(this, errorNotice(QStringLiteral("Não foi possível gravar"), failure));
        close();
        co_return;
    }
    m_phase = Phase::recording;
    m_ticker = readProvider(appClockProvider).start(std::chrono::milliseconds(500), TimerRepeat::periodic, [this] {
        tick();
    });
    render();
}

void VoiceNoteRecordingBar::tick()
{
    if (m_phase != Phase::recording)
        return;
    // Ticks come about every half second and may miss the exact second, hence "at least" the
    // limit.
    if (m_recorder->elapsedSeconds() >= limitSeconds) {
        finish();
        return;
    }
    render();
}

void VoiceNoteRecordingBar::finish()
{
    if (m_phase != Phase::recording)
        return;
    // The phase changes before the stop begins, so a further click or tick finds it no longer
    // recording and cannot deliver the take twice.
    m_phase = Phase::sending;
    m_ticker.reset();
    render();
    stopAndDeliver();
}

QCoro::Task<> VoiceNoteRecordingBar::stopAndDeliver()
{
    QPointer<VoiceNoteRecordingBar> self(this);
    std::optional<RecordedConsultationAudio> audio;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<RecordedConsultationAudio>> stopping = m_recorder->stop();
        auto awaitedAudio = co_await std::move(stopping);
        audio = std::move(awaitedAudio);
        if (audio && self) {
            // The delivery gets a copy; the one kept here still has the path needed to remove the
            // file.
            QCoro::Task<void> delivering = m_deliver(*audio);
            co_await std::move(delivering);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before the check of `self`, so the file goes even when the delivery failed or the bar
    // was destroyed meanwhile.
    if (audio)
        removeRecordedAudioFile(*audio);
    if (!self)
        co_return;
    // Tested before the missing audio: a stop that threw also leaves `audio` empty, and its reason
    // should be told.
    if (failure)
        AppNotice::info(this, errorNotice(QStringLiteral("Erro ao enviar o áudio"), failure));
    else if (!audio)
        AppNotice::info(this, QStringLiteral("Não captei áudio. Fale mais perto do microfone."));
    close();
}

void VoiceNoteRecordingBar::cancel()
{
    // Once sending has begun the take can no longer be dropped.
    if (m_phase == Phase::sending || m_phase == Phase::closed)
        return;
    m_recorder->cancel();
    close();
}

// Hides QWidget::close and does not hide the widget itself; removing the bar is up to whoever
// listens to `closed`.
void VoiceNoteRecordingBar::close()
{
    if (m_phase == Phase::closed)
        return;
    // Set before the signal, so a listener that calls cancel or finish changes nothing and
    // `closed` is emitted once.
    m_phase = Phase::closed;
    m_ticker.reset();
    render();
    // Last, because a listener may dispose of the bar.
    Q_EMIT closed();
}

void VoiceNoteRecordingBar::render()
{
    switch (m_phase) {
    case Phase::opening:
        m_status->setText(QStringLiteral("Abrindo o microfone…"));
        break;
    case Phase::recording:
        // After 75 seconds this reads "Gravando 1:15 de 5:00".
        m_status->setText(QStringLiteral("Gravando ") + voiceNoteClock(m_recorder->elapsedSeconds())
            + QStringLiteral(" de ") + voiceNoteClock(limitSeconds));
        break;
    case Phase::sending:
        m_status->setText(QStringLiteral("Enviando áudio…"));
        break;
    case Phase::closed:
        break;
    }
    m_spinner->setVisible(m_phase == Phase::opening || m_phase == Phase::sending);
    m_send->setEnabled(m_phase == Phase::recording);
    m_cancel->setEnabled(m_phase == Phase::opening || m_phase == Phase::recording);
}

} // namespace oravela

#include "moc_voice_note_recording_bar.cpp"
