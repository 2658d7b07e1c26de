/*
 * Keeps one composer page for the life of the slot and puts a view card in front of it on demand.
 * The history's request for a large view leads to showEntry, the card's close request to
 * showComposer, and a change of the record state to followReload, which chooses between the two or
 * leaves the card alone.
 */
#include "features/clinical_history/widgets/record_card_slot.h"

#include "features/clinical_history/widgets/clinical_history_panel.h"
#include "features/clinical_history/widgets/record_view_card.h"
#include "features/medical_records/medical_record_state.h"

namespace oravela {

RecordCardSlot::RecordCardSlot(MedicalRecordPanelContext record, ClinicalHistoryPanel* history,
    const std::function<QWidget*(QWidget*)>& makeComposer, QWidget* parent)
    : QStackedWidget(parent)
    , m_record(record)
    , m_history(history)
{
    setObjectName(QStringLiteral("recordCardSlot"));
    m_composer = makeComposer(this);
    addWidget(m_composer);
    if (m_history) {
        m_history->setOpensLarge(true);
        connect(m_history, &ClinicalHistoryPanel::largeViewRequested, this, &RecordCardSlot::showEntry);
    }
    connect(m_record.state, &Notifier::changed, this, &RecordCardSlot::followReload);
}

void RecordCardSlot::showEntry(const HistoryEntry& entry)
{
    auto* card = new RecordViewCard(entry, m_record, this);
    connect(card, &RecordViewCard::closeRequested, this, &RecordCardSlot::showComposer);
    addWidget(card);
    setCurrentWidget(card);
    // The old card is removed only once the new one is current; removing the current page first
    // would make the stack switch to another page in between.
    if (m_card) {
        removeWidget(m_card);
        m_card->deleteLater();
    }
    m_card = card;
}

void RecordCardSlot::showComposer()
{
    setCurrentWidget(m_composer);
    if (!m_card)
        return;
    removeWidget(m_card);
    // This can run from the card's own closeRequested signal, so the card must outlive the call;
    // deleteLater destroys it once control is back in the event loop.
    m_card->deleteLater();
    m_card = nullptr;
}

// Archived or deleted, the entry leaves the card; changed, it is shown as it is now.
void RecordCardSlot::followReload()
{
    // An entry absent while the sources are still loading would be taken for a deleted one and
    // close the card, so nothing is decided until the load has finished.
    if (!m_card || !m_history || m_record.state->sources().isLoading() || !m_record.state->hasLoaded())
        return;
    const std::optional<HistoryEntry> now = m_history->entryOf(m_card->entry().key);
    if (!now)
        showComposer();
    else if (now->record != m_card->entry().record)
        showEntry(*now);
}

} // namespace oravela

#include "moc_record_card_slot.cpp"
