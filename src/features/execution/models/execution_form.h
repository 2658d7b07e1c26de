#pragma once

#include "features/execution/models/execution_composition.h"
#include "features/execution/models/execution_supplies.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The free texts of an execution, as typed.
struct ExecutionTexts
{
    QString notes;
    QString triage;
    QString evolution;
    QString justification;
    QString dose;
    QString doseUnit;
    QString doseJustification;
};

// The dose suggested from the patient's last session and the procedure's step.
struct ExecutionDoseSuggestion
{
    double lastDose = 0;
    double increment = 0;
    double suggested = 0;
};

// Everything the execute dialog edits, without widgets: the composition as loaded, the texts, the
// materials, the dose rules, who performed it, and the two bodies built from them (draft and execution).
class ExecutionForm
{
public:
    // Fills the form from a composition: default lots, dose prefill, the stored draft over it, then the
    // day's triage when the triage is still empty.
    void apply(const ExecutionComposition& composition);
    const ExecutionComposition& composition() const { return m_composition; }
    // Nothing to fill in: the dialog opens on its last tab.
    bool opensOnLastTab() const;

    ExecutionTexts texts;
    ExecutionSupplies supplies;
    JsonList extras;
    // Photos of the visit in the order taken: {`file_id`, `url`, `moment` "before" or "after"}.
    JsonList photos;

    bool tracksDosage() const;
    std::optional<int> dosageSupplyRow() const;
    bool doseLinked() const;
    const std::optional<ExecutionDoseSuggestion>& suggestion() const { return m_suggestion; }
    bool doseNeedsJustification() const;
    // The dose drives the linked material; true when its quantity changed.
    bool setDose(const QString& text);
    bool setDoseUnit(const QString& text);
    // A material's quantity; the linked one drives the dose. True when the dose changed.
    bool setSupplyQuantity(int row, const QString& text);

    void setMembers(JsonList members) { m_members = std::move(members); }
    const JsonList& members() const { return m_members; }
    void setPerformer(std::optional<qint64> userId) { m_performer = userId; }
    // The performer sent, also when the members are not loaded or do not list them.
    std::optional<qint64> performer() const { return m_performer; }
    // The performer as the select shows it: only a member of the clinic.
    std::optional<qint64> shownPerformer() const;
    QJsonObject performerAsProfessional() const;

    QJsonObject draftPayload() const;
    QJsonObject executeBody(bool embedded) const;
    // What the control guide is rendered from before anything is saved: the execution as it stands.
    QJsonObject guidePreviewBody() const;

private:
    void prefillDose();
    void syncDoseToSupply();
    void hydrateDraft();

    ExecutionComposition m_composition;
    std::optional<ExecutionDoseSuggestion> m_suggestion;
    JsonList m_members;
    std::optional<qint64> m_performer;
};

// The day's triage to start the triage note with; none when the note already holds text.
std::optional<QString> dayTriagePrefill(const QString& currentTriage, const QJsonValue& dayTriage);
// An id from the service as a user id: numbers truncated, texts parsed.
std::optional<qint64> executionUserId(const QJsonValue& value);

} // namespace oravela
