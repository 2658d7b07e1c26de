/*
 * Delivers finished recordings and stashed AI texts to a patient's record page while that page is
 * open. It listens to the recording controller and, on each change, takes what is waiting for this
 * patient: text goes straight to the sink, and a finished recording opens the assistant. One
 * assistant is open at a time, and closing it looks for more work.
 */
#include "features/recording_ai/widgets/recording_viewer_link.h"

#include "core/state/provider_scope.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/notices/app_notice.h"
#include "features/medical_records/medical_record_state.h"
#include "features/recording/recording_controller.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

RecordingViewerLink::RecordingViewerLink(MedicalRecordPanelContext record, RecordingTextSink sink, QObject* page)
    : QObject(page)
    , m_record(std::move(record))
    , m_sink(std::move(sink))
    , m_controller(readProvider(recordingProvider))
    , m_patientId(m_record.state->patientId())
{
    // Paired with detachViewer() in the destructor, under the same stored patient id.
    m_controller.handOffs().attachViewer(m_patientId);
    connect(&m_controller, &Notifier::changed, this, [this] { takeHandOffs(); });
    afterNextFrame(this, [this] {
        m_ready = true;
        takeHandOffs();
    });
}

RecordingViewerLink::~RecordingViewerLink() { m_controller.handOffs().detachViewer(m_patientId); }

// Changes that arrive before the first frame are left alone; the callback from the constructor
// sets m_ready and calls this again to collect them.
void RecordingViewerLink::takeHandOffs()
{
    if (!m_ready)
        return;
    auto* page = qobject_cast<QWidget*>(parent());
    if (std::optional<StashedAiText> text = m_controller.handOffs().takeStashed(m_patientId)) {
        m_sink(m_record, *text);
        AppNotice::info(page, QStringLiteral("Texto adicionado à evolução"));
    }
    // Checked after the stashed text, which is therefore delivered even while an assistant is
    // open.
    if (m_dialogOpen)
        return;
    if (std::optional<FinalizedRecording> finished = m_controller.handOffs().takePendingFor(m_patientId)) {
        // Set before the call because a QCoro task starts running at once, and a change signalled
        // meanwhile could come back in here and open a second dialog.
        m_dialogOpen = true;
        openPending(*finished);
    }
}

QCoro::Task<> RecordingViewerLink::openPending(FinalizedRecording recording)
{
    // The page, and this link with it, may be destroyed while the assistant is open; members are
    // used again only after the check below.
    const QPointer<RecordingViewerLink> self(this);
    auto shown = openRecordingAssistant(qobject_cast<QWidget*>(parent()), recording);
    const std::optional<RecordingAiChoice> text = co_await std::move(shown);
    if (!self)
        co_return;
    m_dialogOpen = false;
    if (text) {
        m_sink(m_record, *text);
        AppNotice::info(qobject_cast<QWidget*>(parent()), QStringLiteral("Texto adicionado à evolução"));
    }
    // The record is reloaded even when no text was chosen. The call after it picks up a recording
    // that finished while m_dialogOpen held it back.
    m_record.state->reload();
    takeHandOffs();
}

} // namespace oravela

#include "moc_recording_viewer_link.cpp"
