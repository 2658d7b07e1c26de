/*
 * Runs one dictation at a time through three states: idle, recording and busy. The microphone
 * starts the recorder, and the stop button ends the take and sends its bytes to the transcription
 * service, whose words are then added to the field. setState is the one place that changes the
 * state and decides which controls are seen. The waits report through callbacks, and once a take
 * was stopped, each outcome, good or bad, leads back to idle so that another can start.
 */
#include "core/audio/voice_dictation_button.h"

#include "core/api/error_texts.h"
#include "core/api/transcription/transcription_api.h"
#include "core/async/while_alive.h"
#include "core/audio/consultation_audio_recorder.h"
#include "core/audio/recording_permission_exception.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace oravela {

namespace {

// Puts one space between the old text and the new unless it is already there: "Bom" and "dia" give
// "Bom dia", and so do "Bom " and "dia". An empty field gets the text alone, without a leading
// space.
QString dictationJoined(const QString& current, const QString& text)
{
    if (current.isEmpty())
        return text;
    const QString separator = current.endsWith(u' ') ? QString() : QStringLiteral(" ");
    return current + separator + text;
}

} // namespace

// The recorder is a child of the button and is destroyed with it. All four controls share one row;
// the layout gives hidden ones no room, so the button changes width with its state.
VoiceDictationButton::VoiceDictationButton(QWidget* field, const QString& tooltip, QWidget* parent)
    : QWidget(parent)
    , m_field(field)
    , m_recorder(new ConsultationAudioRecorder(this))
    , m_mic(new AppIconButton(AppIconKind::mic, tooltip, this, 20, 36))
    , m_discard(new AppIconButton(AppIconKind::close, QStringLiteral("Descartar gravação"), this, 20, 36))
    , m_stop(new AppIconButton(AppIconKind::stop, QStringLiteral("Parar e transcrever"), this, 20, 36))
    , m_spinner(new BusySpinner(20, appColors().inkMuted, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* part : std::initializer_list<QWidget*> { m_mic, m_discard, m_stop, m_spinner })
        layout->addWidget(part);
    // At rest the microphone is drawn in outline; the filled stop marks a take in progress.
    m_mic->setIconName(QStringLiteral("mic_none"));
    m_stop->setIconColor(appColors().danger);
    connect(m_mic, &AppIconButton::clicked, this, &VoiceDictationButton::startTake);
    connect(m_discard, &AppIconButton::clicked, this, &VoiceDictationButton::cancelTake);
    connect(m_stop, &AppIconButton::clicked, this, &VoiceDictationButton::stopAndTranscribe);
    // Needed even though the state is already idle: it hides the controls that do not belong to
    // it.
    setState(State::idle);
}

void VoiceDictationButton::setDictationEnabled(bool enabled)
{
    // Kept as well as applied, because setState sets the microphone's enabled state again from it
    // after each take.
    m_enabled = enabled;
    m_mic->setEnabled(enabled);
}

void VoiceDictationButton::setState(State state)
{
    m_state = state;
    m_mic->setVisible(state == State::idle);
    m_mic->setEnabled(m_enabled);
    m_discard->setVisible(state == State::recording);
    m_stop->setVisible(state == State::recording);
    m_spinner->setVisible(state == State::busy);
}

void VoiceDictationButton::startTake()
{
    if (m_state != State::idle || !m_enabled)
        return;
    auto start = m_recorder->start();
    whileAlive(
        this, std::move(start), [this] { setState(State::recording); },
        [this](std::exception_ptr error) {
            // A failed start needs no change of state: only a successful one leaves idle, so the
            // microphone stays there for another try.
            if (isMicrophoneRefusal(error))
                AppNotice::error(this, QStringLiteral("Libere o microfone no navegador para ditar."));
            else
                AppNotice::error(this, QStringLiteral("Não foi possível gravar: ") + messageFromError(error));
        });
}

void VoiceDictationButton::cancelTake()
{
    m_recorder->cancel();
    setState(State::idle);
}

void VoiceDictationButton::stopAndTranscribe()
{
    // Busy comes before the recorder is asked to stop, which hides both take buttons, so neither
    // can be clicked while the take is being closed and transcribed.
    setState(State::busy);
    auto stop = m_recorder->stop();
    whileAlive(
        this, std::move(stop),
        [this](std::optional<RecordedConsultationAudio> audio) {
            // No recording is an ordinary outcome, told as information and not as an error;
            // nothing is sent.
            if (!audio) {
                finishWithNotice(QStringLiteral("Não captei áudio. Fale mais perto do microfone."), false);
                return;
            }
            // The bytes are all the transcription needs: the take's file goes now.
            removeRecordedAudioFile(*audio);
            transcribe(std::move(audio->bytes), audio->fileName);
        },
        [this](std::exception_ptr error) {
            finishWithNotice(QStringLiteral("Não foi possível transcrever: ") + messageFromError(error), true);
        });
}

void VoiceDictationButton::transcribe(QByteArray bytes, QString fileName)
{
    const PickedFile audio { std::move(bytes), std::move(fileName) };
    auto request = readProvider(transcriptionApiProvider).transcribeVoiceNote(audio);
    whileAlive(
        this, std::move(request),
        [this](const QString& text) {
            // An answer of blanks alone, such as " \n", trims to nothing and leaves the field
            // untouched.
            const QString trimmed = text.trimmed();
            if (trimmed.isEmpty()) {
                finishWithNotice(QStringLiteral("Não entendi o áudio. Tente de novo."), false);
                return;
            }
            // The field may have been destroyed during the wait. The guarded pointer is then null,
            // no cast in appendToField matches, and the words are dropped.
            appendToField(m_field, trimmed);
            setState(State::idle);
        },
        [this](std::exception_ptr error) {
            finishWithNotice(QStringLiteral("Não foi possível transcrever: ") + messageFromError(error), true);
        });
}

void VoiceDictationButton::finishWithNotice(const QString& text, bool isError)
{
    if (isError)
        AppNotice::error(this, text);
    else
        AppNotice::info(this, text);
    setState(State::idle);
}

void VoiceDictationButton::appendToField(QWidget* field, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setText(dictationJoined(line->text(), text));
        // The length is read back from the field, which may hold less than was set when it has a
        // maximum length.
        line->setCursorPosition(int(line->text().size()));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        plain->setPlainText(dictationJoined(plain->toPlainText(), text));
        // Replacing the whole text puts the caret at the start, so it has to be moved to the end.
        plain->moveCursor(QTextCursor::End);
    } else if (auto* rich = qobject_cast<QTextEdit*>(field)) {
        // Inserting keeps the field's formatting and makes one change.
        QTextCursor cursor(rich->document());
        // A new cursor on the document stands at its start; without this move the words would go
        // before the text.
        cursor.movePosition(QTextCursor::End);
        const QString current = rich->toPlainText();
        const QString separator = current.isEmpty() || current.endsWith(u' ') ? QString() : QStringLiteral(" ");
        cursor.insertText(separator + text);
        // The insertion used a cursor of its own; this moves the caret the user sees.
        rich->setTextCursor(cursor);
    }
}

} // namespace oravela

#include "moc_voice_dictation_button.cpp"
