#pragma once

#include "core/state/value_notifier.h"
#include "features/documents/prescription_medications_composer.h"

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <optional>

class QStackedWidget;
class QWidget;

namespace oravela {

class AppSegmentedBar;
class AssistantSplit;
class DocumentComposer;
class MemedEmbedPanel;
class PrescriptionAssistantPanel;
class PrescriptionMedicationsComposer;
class PrescriptionMedicationsController;

// The prescription composer's ways of writing: "Livre" (the rich text), "Tópico" (medication lines),
// "Assistido" (the AI assistant beside the same lines) and "Memed" (the outside e-prescription page, for
// professionals who can prescribe there). The choice is remembered on this computer for every patient; a
// mode change never touches what is written.
class PrescriptionModes : public QObject
{
    Q_OBJECT

public:
    using Mode = PrescriptionComposerMode;

    explicit PrescriptionModes(DocumentComposer* composer);

    Mode mode() const { return m_mode; }
    bool isStructured() const { return m_mode != Mode::free; }
    // The user chose a mode (stored); a restore at start uses restore().
    void setMode(Mode mode);
    // The stored mode, unless a restored draft already chose one.
    void restore();
    // A restored draft with named medications forces "Tópico".
    void noteSnapshotApplied() { m_snapshotApplied = true; }

    PrescriptionMedicationsController* medications() const { return m_medications; }
    // The lines with a medication name, as they are sent.
    QJsonArray namedMedications() const;
    // What the allergy check reads: the body in "Livre", the medications' names otherwise.
    QString prescriptionText() const;
    // Moves at every edit of the body or of a medication line (the allergy check listens).
    Notifier* edits() { return &m_edits; }
    void noteEdit() { m_edits.setValue(m_edits.value().value_or(0) + 1); }
    // The assistant, once the "Assistido" mode was opened.
    PrescriptionAssistantPanel* assistant() const { return m_assistant; }

    QWidget* switchBar() const;
    // The professional's outside e-prescription account was asked about (answered or failed).
    bool memedAvailabilityRead() const { return m_memedRead; }
    // The body for the current mode: the rich text, the medication lines, the assistant or the Memed page.
    QStackedWidget* body() const { return m_body; }
    void setLocked(bool locked);

Q_SIGNALS:
    void modeChanged();

private:
    void rebuildSwitch();
    void showBody();
    void buildAssistant();
    void keepMemedInTabOrder();
    QCoro::Task<> loadMemedAvailability();

    QPointer<DocumentComposer> m_composer;
    Mode m_mode = Mode::free;
    bool m_memedPicked = false;
    bool m_snapshotApplied = false;
    std::optional<bool> m_memedAvailable;
    bool m_memedRead = false;
    bool m_locked = false;
    PrescriptionMedicationsController* m_medications = nullptr;
    AppSegmentedBar* m_switch = nullptr;
    QStackedWidget* m_body = nullptr;
    PrescriptionMedicationsComposer* m_lines = nullptr;
    PrescriptionAssistantPanel* m_assistant = nullptr;
    PrescriptionMedicationsComposer* m_assistantLines = nullptr;
    ValueNotifier<int> m_edits { 0 };
    QPointer<MemedEmbedPanel> m_memed;
};

} // namespace oravela
