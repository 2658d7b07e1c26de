#include "features/recording/recording_button.h"

#include "core/api/file/file_api.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/notices/app_notice.h"
#include "features/recording/mic_test_dialog.h"
#include "features/recording/models/recording_time.h"
#include "features/recording/recording_controller.h"
#include "features/recording/widgets/recording_stop_flow.h"

#include <QPointer>

namespace oravela {

RecordingButton::RecordingButton(QString patientId, QString patientName, QWidget* parent)
    : QPushButton(parent)
    , m_controller(readProvider(recordingProvider))
    , m_patientId(std::move(patientId))
    , m_patientName(patientName.trimmed().isEmpty() ? QStringLiteral("Paciente") : std::move(patientName))
{
    setObjectName(QStringLiteral("recordingButton"));
    setProperty("variant", QStringLiteral("text"));
    connect(&m_controller, &Notifier::changed, this, &RecordingButton::render);
    connect(this, &QPushButton::clicked, this, [this] { press(); });
    render();
}

void RecordingButton::render()
{
    const bool mine = m_controller.isRecordingPatient(m_patientId);
    const bool other = m_controller.isRecordingOther(m_patientId);
    setIcon(appIcon(mine ? AppIconKind::stop : AppIconKind::mic, palette().buttonText().color(), 18));
    setText(mine    ? QStringLiteral("Parar · ") + recordingClockText(m_controller.elapsedSeconds())
            : other ? QStringLiteral("Outra gravação ativa")
                    : QStringLiteral("Gravar consulta"));
    setEnabled(!other && !m_opening && !m_controller.isBusy());
}

QCoro::Task<void> RecordingButton::press()
{
    if (m_controller.isRecordingPatient(m_patientId))
        return stopRecording();
    return startRecording();
}

QCoro::Task<void> RecordingButton::startRecording()
{
    const QPointer<RecordingButton> self(this);
    m_opening = true;
    render();
    std::exception_ptr failure;
    try {
        const bool stored = co_await storageEnabled();
        std::optional<MicTestResult> chosen;
        if (self && stored)
            chosen = co_await showMicTestDialog(this);
        if (self && !stored)
            AppNotice::error(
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
        AppNotice::error(this, errorNotice(QStringLiteral("Erro ao iniciar gravação"), failure));
}

QCoro::Task<bool> RecordingButton::storageEnabled()
{
    const QJsonObject storage = co_await readProvider(fileApiProvider).getFilesStorageConfig();
    co_return storage.value(u"enabled").toBool();
}

QCoro::Task<void> RecordingButton::stopRecording() { return stopRecordingAndTell(m_controller, this); }

} // namespace oravela

#include "moc_recording_button.cpp"
