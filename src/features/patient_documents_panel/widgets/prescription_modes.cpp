/*
 * Keeps a prescription composer's mode, its switch bar and the visible page of a stacked body in
 * step. Both setMode and restore set m_mode, let showBody choose the page, let rebuildSwitch
 * redraw the selection and then emit modeChanged; only setMode writes the choice to preferences.
 * The medication page and the lines beside the assistant share one controller, so a line written
 * in one mode is there in the other. The assistant page is built once and kept, while the Memed
 * page exists only while its mode is shown. Whether Memed is offered depends on an account request
 * that starts in the constructor and finishes later.
 */
#include "features/patient_documents_panel/widgets/prescription_modes.h"

#include "core/api/profile/profile_api.h"
#include "core/async/while_alive.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "features/documents/prescription_medications_composer.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"
#include "features/patient_documents_panel/widgets/assistant_split.h"
#include "features/patient_documents_panel/widgets/document_composer.h"
#include "features/patient_documents_panel/widgets/memed_embed_panel.h"
#include "features/prescriptions/prescription_assistant_panel.h"

#include <QStackedWidget>
#include <QTimer>

namespace oravela {

namespace {

// These values are stack indexes and must match the order in which the constructor adds the pages.
// Code that swaps a page has to put the new one back at the same index.
enum PrescriptionBodyPage { richTextPage, linesPage, assistantPage, memedPage };

} // namespace

PrescriptionModes::PrescriptionModes(DocumentComposer* composer)
    : QObject(composer)
    , m_composer(composer)
    , m_medications(new PrescriptionMedicationsController(this))
{
    m_switch = new AppSegmentedBar({}, composer);
    m_switch->setObjectName(QStringLiteral("prescriptionModeSwitch"));
    m_body = new QStackedWidget(composer);
    m_body->setObjectName(QStringLiteral("prescriptionBody"));
    // Empty widgets hold the indexes of the pages that are not made here, so the medication lines
    // land on index 1.
    m_body->addWidget(new QWidget(m_body));
    m_lines = new PrescriptionMedicationsComposer(m_medications, m_body);
    m_body->addWidget(m_lines);
    m_body->addWidget(new QWidget(m_body));
    m_body->addWidget(new QWidget(m_body));
    rebuildSwitch();
    whileAlive(this, loadMemedAvailability(), [] {});
}

QWidget* PrescriptionModes::switchBar() const { return m_switch; }

void PrescriptionModes::rebuildSwitch()
{
    QList<AppSegmentedItem> items;
    for (const Mode mode : { Mode::free, Mode::assisted, Mode::ai, Mode::memed }) {
        // An unanswered or failed account request hides the segment just as a "no" does. A
        // restored Memed mode can therefore be current while no segment is selected.
        if (mode == Mode::memed && !m_memedAvailable.value_or(false))
            continue;
        const PrescriptionComposerModeLabel label = prescriptionComposerModeLabel(mode);
        items.append({ .label = label.label,
            .selected = m_mode == mode,
            .onTap = [this, mode] { setMode(mode); },
            .toolTip = label.tooltip });
    }
    m_switch->setItems(items);
    m_switch->setEnabled(!m_locked);
}

void PrescriptionModes::setMode(Mode mode)
{
    if (m_locked)
        return;
    m_mode = mode;
    // Tells the Memed panel whether the user chose the mode just now or it came from the stored
    // choice; restore() sets it to false. The panel receives it when it is built, so it must be
    // set before showBody().
    m_memedPicked = mode == Mode::memed;
    if (m_composer && m_composer->state())
        m_composer->state()->setTopicTemplates(mode == Mode::assisted);
    // Shown first, then remembered: the store's failure does not undo the change.
    showBody();
    rebuildSwitch();
    Q_EMIT modeChanged();
    (void)readProvider(preferencesProvider).setValue(prescriptionComposerModeKey, prescriptionComposerModeName(mode));
}

// With nothing stored, or once a draft has been applied, the mode stays as it is and no signal
// goes out. A restored mode is not written back.
void PrescriptionModes::restore()
{
    const std::optional<QString> stored = readProvider(preferencesProvider).text(prescriptionComposerModeKey);
    if (!stored || m_snapshotApplied)
        return;
    m_mode = prescriptionComposerModeFromName(stored);
    m_memedPicked = false;
    if (m_composer && m_composer->state())
        m_composer->state()->setTopicTemplates(m_mode == Mode::assisted);
    showBody();
    rebuildSwitch();
    Q_EMIT modeChanged();
}

void PrescriptionModes::showBody()
{
    // Taking the panel out lets the constructor's placeholder slide back from index 4 to index 3,
    // so memedPage stays a valid index. The panel itself is destroyed later by the event loop,
    // which also clears the QPointer.
    if (m_mode != Mode::memed && m_memed) {
        m_body->removeWidget(m_memed);
        m_memed->deleteLater();
    }
    if (m_mode == Mode::memed && !m_memed && m_composer) {
        // The callback holds a weak pointer, so a prescription reported after the composer is gone
        // does nothing.
        const QPointer<DocumentComposer> composer = m_composer;
        m_memed = new MemedEmbedPanel(m_composer->state()->inputs().patientId, m_memedPicked, [composer] {
            if (composer)
                composer->noteOutsidePrescriptionIssued();
        });
        m_body->insertWidget(memedPage, m_memed);
        // The tab order is set at once and again whenever the panel reports that its view was
        // placed.
        connect(m_memed, &MemedEmbedPanel::viewPlaced, this, &PrescriptionModes::keepMemedInTabOrder);
        keepMemedInTabOrder();
    }
    if (m_mode == Mode::ai)
        buildAssistant();
    const auto page = [this] {
        switch (m_mode) {
        case Mode::free:
            return richTextPage;
        case Mode::assisted:
            return linesPage;
        case Mode::ai:
            return assistantPage;
        // Memed leaves the switch for the final return, which gives the lambda a value on every
        // path.
        case Mode::memed:
            break;
        }
        return memedPage;
    };
    m_body->setCurrentIndex(page());
}

// Made when chosen, the page would otherwise come after the whole window in the Tab order: its buttons take
// the body's place, right after the composer's tools (the editor page follows them).
void PrescriptionModes::keepMemedInTabOrder()
{
    if (m_memed)
        keepTabStopsInPlace(m_body->widget(richTextPage), m_memed);
}

// Built when first opened: the assistant reads the patient's earlier conversation as it starts.
void PrescriptionModes::buildAssistant()
{
    if (m_assistant || !m_composer)
        return;
    PrescriptionAssistantInputs inputs;
    inputs.patientId = m_composer->state()->inputs().patientId;
    inputs.medications = m_medications;
    m_assistant = new PrescriptionAssistantPanel(std::move(inputs));
    m_assistantLines = new PrescriptionMedicationsComposer(m_medications);
    auto* split = new AssistantSplit(m_assistant, m_assistantLines, QStringLiteral("Receita"));
    // The placeholder goes out before the split goes in at the same index. Inserting without
    // removing it would push the Memed page from 3 to 4.
    QWidget* placeholder = m_body->widget(assistantPage);
    m_body->removeWidget(placeholder);
    placeholder->deleteLater();
    m_body->insertWidget(assistantPage, split);
    // The lock may have been set before these widgets existed, when setLocked() had nothing to
    // disable, so it is applied here.
    m_assistant->setAssistantEnabled(!m_locked);
    m_assistantLines->setEnabled(!m_locked);
}

// Locking keeps the current mode and page. It disables the inputs that exist, and setMode()
// ignores calls until the lock is lifted.
void PrescriptionModes::setLocked(bool locked)
{
    m_locked = locked;
    m_lines->setEnabled(!locked);
    m_switch->setEnabled(!locked);
    if (m_assistant)
        m_assistant->setAssistantEnabled(!locked);
    if (m_assistantLines)
        m_assistantLines->setEnabled(!locked);
}

QJsonArray PrescriptionModes::namedMedications() const
{
    QJsonArray lines;
    for (const QJsonObject& line : m_medications->payload())
        lines.append(line);
    return lines;
}

QString PrescriptionModes::prescriptionText() const
{
    if (m_mode == Mode::free)
        return m_composer ? RichTextContent::plainTextFromController(*m_composer->body()) : QString();
    // In the other three modes the names come from the shared controller, one per line: two lines
    // named "A" and "B" give "A\nB".
    QStringList names;
    for (const QJsonObject& line : m_medications->payload())
        names.append(line.value(u"name").toString());
    return names.join(u'\n');
}

QCoro::Task<> PrescriptionModes::loadMemedAvailability()
{
    // The object can be destroyed while the request is pending, so no member is touched after the
    // co_await until this pointer has been checked.
    const QPointer<PrescriptionModes> self(this);
    std::optional<bool> available;
    try {
        QCoro::Task<QJsonObject> reading = readProvider(profileApiProvider).getMyMemedAccount();
        const QJsonObject account = co_await std::move(reading);
        // Only an explicit false means unavailable. A missing "configured" key reads as undefined,
        // which differs from false and counts as available.
        available = account.value(u"configured") != QJsonValue(false);
    } catch (...) {
        // Unknown stays unknown: the segment is not offered, and a stored choice of it is kept.
    }
    if (!self)
        co_return;
    // Set after a failure too, so that "asked" can be told apart from "available".
    m_memedRead = true;
    if (!available)
        co_return;
    m_memedAvailable = available;
    rebuildSwitch();
    // The fallback runs from the event loop, not inside this coroutine, and is dropped if the
    // object dies first. Since it uses setMode(), "Livre" also replaces the stored choice.
    if (!*available && m_mode == Mode::memed)
        QTimer::singleShot(0, this, [this] { setMode(Mode::free); });
}

} // namespace oravela

#include "moc_prescription_modes.cpp"
