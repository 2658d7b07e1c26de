/*
 * Shows one patient's recording state as a button and turns a click into a start or a stop. The
 * look is rebuilt from the shared controller on every change it announces, so the button keeps
 * only two flags of its own. A start goes through the storage check, then the microphone test,
 * then the controller, and any failure is told as a notice once the button is usable again.
 */
#include "features/recording/recording_button.h"

#include "core/api/file/file_api.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/recording/mic_test_dialog.h"
#include "features/recording/models/recording_time.h"
#include "features/recording/recording_controller.h"
#include "features/recording/widgets/recording_stop_flow.h"

#include <QPixmap>
#include <QPointer>
#include <QStyle>

#include <algorithm>

namespace oravela {

// A blank name becomes "Paciente"; any other name is kept as given, since the trimmed copy serves
// only the test.
RecordingButton::RecordingButton(QString patientId, QString patientName, QWidget* parent)
    : QPushButton(parent)
    , m_controller(readProvider(recordingProvider))
    , m_patientId(std::move(patientId))
    , m_patientName(patientName.trimmed().isEmpty() ? QStringLiteral("Paciente") : std::move(patientName))
{
    setObjectName(QStringLiteral("recordingButton"));
    // Only the filled looks (start, stop) ever spin: white, as their text.
    m_spinner = new BusySpinner(16, Qt::white, this);
    m_spinner->setObjectName(QStringLiteral("recordingButtonSpinner"));
    // The spinner lies over the button, so without this a click on it would not reach the button.
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->hide();
    connect(&m_controller, &Notifier::changed, this, &RecordingButton::render);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(this, &QPushButton::clicked, this, [this] { press(); });
    render();
}

void RecordingButton::setStartBlocked(bool blocked)
{
    m_startBlocked = blocked;
    render();
}

// Filled to start ("Gravar com IA") and, in the error colour, to stop this patient's recording; outlined and
// off while another patient is being recorded.
void RecordingButton::render()
{
    const bool mine = m_controller.isRecordingPatient(m_patientId);
    const bool other = m_controller.isRecordingOther(m_patientId);
    const QString variant = mine ? QStringLiteral("danger") : other ? QString() : QStringLiteral("filled");
    // A style sheet rule on a property is applied again only when the widget is polished. The
    // comparison spares that work on calls that change just the clock; a missing property reads as
    // an empty string, which matches the outlined look.
    if (property("variant").toString() != variant) {
        setProperty("variant", variant.isEmpty() ? QVariant() : QVariant(variant));
        style()->unpolish(this);
        style()->polish(this);
    }
    // Read after the polish, so the icon takes the text colour of the new look.
    const QColor ink = palette().buttonText().color();
    // Busy, a blank icon keeps the text where it stands and the spinner turns in the icon's place.
    const bool spinning = !other && m_controller.isBusy();
    QPixmap blank(18, 18);
    blank.fill(Qt::transparent);
    setIcon(spinning ? QIcon(blank)
            : mine   ? appIcon(AppIconKind::stop, ink, 18)
            : other  ? themedIcon(u"mic_off", ink)
                     : themedIcon(u"auto_awesome", ink));
    setText(mine    ? QStringLiteral("Parar · ") + recordingClockText(m_controller.elapsedSeconds())
            : other ? QStringLiteral("Outra gravação ativa")
                    : QStringLiteral("Gravar com IA"));
    // A blocked start does not disable the button for its own patient's recording, which must stay
    // stoppable.
    setEnabled(!other && !m_opening && !m_controller.isBusy() && (mine || !m_startBlocked));
    m_spinner->setVisible(spinning);
    placeSpinner();
}

bool RecordingButton::showsSpinner() const { return m_spinner->isVisibleTo(this); }

void RecordingButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    placeSpinner();
}

// Where the style puts the icon: the icon, a small gap and the text, centred together.
void RecordingButton::placeSpinner()
{
    // With an 18 px icon, a 16 px spinner and 100 px of text in a 200 px button, content is 122,
    // so the icon starts at 39 and the spinner, centred in it, at 40.
    const int content = iconSize().width() + 4 + fontMetrics().horizontalAdvance(text());
    const int left = std::max(0, (width() - content) / 2) + (iconSize().width() - m_spinner->width()) / 2;
    m_spinner->move(left, (height() - m_spinner->height()) / 2);
}

QCoro::Task<void> RecordingButton::press()
{
    if (m_controller.isRecordingPatient(m_patientId))
        return stopRecording();
    return startRecording();
}

// m_opening keeps the button off from the click until the end, because the controller is not busy
// yet while the storage check and the test dialog are open. A cancelled dialog leaves chosen
// empty, and nothing starts or is told.
QCoro::Task<void> RecordingButton::startRecording()
{
    // The button can be destroyed during any of the waits below, so self is tested before each
    // later use of it.
    const QPointer<RecordingButton> self(this);
    m_opening = true;
    render();
    std::exception_ptr failure;
    try {
        const bool stored = co_await storageEnabled();
        std::optional<MicTestResult> chosen;
        if (self && stored) {
            auto awaitedChosen = co_await showMicTestDialog(this);
            chosen = std::move(awaitedChosen);
        }
        if (self && !stored)
            AppNotice::info(
                this, QStringLiteral("Armazenamento não configurado. Não é possível gravar áudio no momento."));
        if (self && chosen) {
            const QByteArray device = chosen->device ? chosen->device->id : QByteArray();
            co_await m_controller.start(device, m_patientId, m_patientName);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_opening = false;
    render();
    if (failure)
        tellStartFailure(failure);
}

// The service's refusal is told in its own words; a failure of the recorder itself is an error.
void RecordingButton::tellStartFailure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure& refused) {
        // A body that is not an object, or has no message text, gives an empty string and so the
        // general wording.
        const QString message
            = refused.body().isObject() ? refused.body().toObject().value(u"message").toString() : QString();
        AppNotice::info(this, message.trimmed().isEmpty() ? QStringLiteral("Erro ao iniciar gravação") : message);
    } catch (...) {
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao iniciar gravação"), failure));
    }
}

// A failed request counts as storage that is not there.
QCoro::Task<bool> RecordingButton::storageEnabled()
{
    try {
        QCoro::Task<QJsonObject> request = readProvider(fileApiProvider).getFilesStorageConfig();
        const QJsonObject storage = co_await std::move(request);
        // A missing or non-boolean "enabled" also reads as false.
        co_return storage.value(u"enabled").toBool();
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<void> RecordingButton::stopRecording()
{
    return stopRecordingAndTell(m_controller, this, {}, AppNoticeType::info);
}

} // namespace oravela

#include "moc_recording_button.cpp"
