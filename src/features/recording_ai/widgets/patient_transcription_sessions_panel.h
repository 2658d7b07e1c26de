#pragma once

#include "core/state/load_state.h"
#include "features/recording_ai/models/transcription_sessions.h"
#include "features/recording_ai/recording_record_hosts.h"

#include <QSet>
#include <QWidget>

#include <memory>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppBadge;
class AppChipSelect;
class AppSegmentedBar;
class ClockTimer;
class FilterBar;
class PageHeader;
class RecordingController;
class StatusBadge;
class TranscriptionSessionActions;

// "Gravações" of the record page: the patient's recorded consultations as cards, searched and filtered,
// active or archived, read again every 5 s while one of them is still being recorded.
class PatientTranscriptionSessionsPanel : public QWidget
{
    Q_OBJECT

public:
    PatientTranscriptionSessionsPanel(const MedicalRecordPanelContext& record, RecordingTextSink sink, QWidget* parent);
    ~PatientTranscriptionSessionsPanel() override;

    const QString& patientId() const { return m_patientId; }
    bool canWrite() const { return m_record.rights.canWrite; }
    const MedicalRecordPanelContext& record() const { return m_record; }
    const RecordingTextSink& sink() const { return m_sink; }
    // A read of the list is on its way (the poll's too).
    bool isLoading() const { return m_sessions.isLoading(); }
    // Every loaded session, archived ones included.
    JsonList sessions() const;
    transcription_sessions::SessionContext contextFor(const QJsonObject& session) const;
    bool isTranscribing(const QString& sessionId) const { return m_transcribingId == sessionId; }
    bool isTrimming(const QString& sessionId) const { return m_trimmingId == sessionId; }
    bool isExpanded(const QString& sessionId) const { return m_expanded.contains(sessionId); }
    void toggleExpanded(const QString& sessionId);
    void expand(const QString& sessionId);
    void setTranscribing(const QString& sessionId);
    void setTrimming(const QString& sessionId);
    TranscriptionSessionActions& actions() const { return *m_actions; }

    // Reads the list again; `silent`: no spinner and no notice (the poll).
    QCoro::Task<> load(bool silent = false);
    void render();

private:
    void build();
    QWidget* buildFilters();
    void renderHeader();
    void renderHeaderActions();
    void renderFilterChoices();
    void renderCards();
    void schedulePolling();
    void openLinkedSession();
    void clearFilters();

    MedicalRecordPanelContext m_record;
    RecordingTextSink m_sink;
    QString m_patientId;
    RecordingController& m_controller;
    LoadState<JsonList> m_sessions;
    transcription_sessions::SessionFilters m_filters;
    QString m_transcribingId;
    QString m_trimmingId;
    QSet<QString> m_expanded;
    std::optional<QString> m_linkedSessionId;
    bool m_linkedOpened = false;
    std::unique_ptr<ClockTimer> m_poll;
    TranscriptionSessionActions* m_actions;
    QStackedWidget* m_pages = nullptr;
    PageHeader* m_header = nullptr;
    AppBadge* m_count = nullptr;
    StatusBadge* m_updating = nullptr;
    QString m_headerShown;
    AppSegmentedBar* m_segments = nullptr;
    FilterBar* m_filterBar = nullptr;
    AppChipSelect* m_authorChip = nullptr;
    AppChipSelect* m_recordChip = nullptr;
    QList<AppChipSelect*> m_chips;
    QVBoxLayout* m_cards = nullptr;
    QString m_cardsShown;
};

} // namespace oravela
