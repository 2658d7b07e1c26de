#pragma once

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <optional>

class QStackedWidget;
class QWidget;

namespace oravela {

class AppSegmentedBar;
class DocumentComposer;
class MemedEmbedPanel;
class PrescriptionMedicationsComposer;
class PrescriptionMedicationsController;

// The prescription composer's ways of writing: "Livre" (the rich text), "Tópico" (medication lines) and
// "Memed" (the outside e-prescription page, for professionals who can prescribe there). The choice is
// remembered on this computer for every patient; a mode change never touches what is written.
class PrescriptionModes : public QObject
{
    Q_OBJECT

public:
    enum class Mode { free, assisted, memed };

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

    QWidget* switchBar() const;
    // The body for the current mode: the rich text, the medication lines or the Memed page.
    QStackedWidget* body() const { return m_body; }
    void setLocked(bool locked);

Q_SIGNALS:
    void modeChanged();

private:
    void rebuildSwitch();
    void showBody();
    QCoro::Task<> loadMemedAvailability();

    QPointer<DocumentComposer> m_composer;
    Mode m_mode = Mode::free;
    bool m_memedPicked = false;
    bool m_snapshotApplied = false;
    std::optional<bool> m_memedAvailable;
    bool m_locked = false;
    PrescriptionMedicationsController* m_medications = nullptr;
    AppSegmentedBar* m_switch = nullptr;
    QStackedWidget* m_body = nullptr;
    PrescriptionMedicationsComposer* m_lines = nullptr;
    QPointer<MemedEmbedPanel> m_memed;
};

} // namespace oravela
