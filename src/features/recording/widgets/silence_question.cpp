/*
 * Asks whether a silent recording should go on, with a countdown to the automatic end. The
 * controller owns the time and the state: each change it announces runs render(), which rewrites
 * the whole dialog. Keeping is told to the controller directly, while ending is only signalled
 * through endChosen() for the listener to carry out.
 */
#include "features/recording/widgets/silence_question.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "features/recording/models/recording_time.h"
#include "features/recording/recording_controller.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

SilenceQuestion::SilenceQuestion(RecordingController& controller, QWidget* parent)
    : AppDialog(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("silenceQuestion"));
    setFixedWidth(int(DialogMetrics::dialogWidth(parent, 440)));
    // Only an answer closes it: a stray click must not end or keep a consultation.
    setLeaveGuard([] { return false; }, [] {});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    m_title = new AppDialogTitle(QString());
    m_title->setShowCloseButton(false);
    column->addWidget(m_title);
    m_text = new QLabel;
    m_text->setObjectName(QStringLiteral("silenceQuestionText"));
    // Plain text keeps QLabel from guessing at markup in the message.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    QPushButton* end = makeTextButton(QStringLiteral("Encerrar e salvar"));
    QPushButton* keep = makeFilledButton(QStringLiteral("Continuar gravando"));
    connect(end, &QPushButton::clicked, this, [this] {
        forceReject();
        Q_EMIT endChosen();
    });
    connect(keep, &QPushButton::clicked, this, [this] {
        m_controller.keepRecording();
        forceReject();
    });
    column->addWidget(new DialogActions({ end, keep }));
    // With this as context, the connection ends when the dialog is destroyed.
    connect(&m_controller, &Notifier::changed, this, [this] { render(); });
    // The dialog deletes itself once closed, so whoever opened it must not hold on to a bare
    // pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Title and text were created empty; this fills them without waiting for the first change.
    render();
}

// Icon, title and text are set together, so they stay in step if micNeverHeard() changes while the
// question is open. The ten minutes are fixed wording; only the time left comes from the
// controller.
void SilenceQuestion::render()
{
    const bool neverHeard = m_controller.micNeverHeard();
    const QString left = recordingClockText(m_controller.silenceSecondsLeft());
    m_title->setNamedIcon(
        neverHeard ? QStringLiteral("mic_off") : QStringLiteral("hearing_disabled"), appColors().gold600);
    m_title->setText(
        neverHeard ? QStringLiteral("O microfone não está captando som") : QStringLiteral("Ainda está gravando?"));
    m_text->setText(neverHeard
            ? QStringLiteral("Nenhuma voz foi captada desde o início da gravação. Se a consulta está acontecendo, "
                             "encerre, troque o microfone em Testar microfone e grave de novo. Se ninguém responder, "
                             "encerro e salvo em %1.")
                  .arg(left)
            : QStringLiteral("Ninguém fala há 10 minutos. Se ninguém responder, encerro e salvo a gravação em %1.")
                  .arg(left));
}

} // namespace oravela

#include "moc_silence_question.cpp"
