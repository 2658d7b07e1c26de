#pragma once

#include "core/navigation/permissions.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QObject;
class QWidget;

namespace oravela {

class MedicalRecordState;

// The record page's tabs, in their fixed order.
enum class MedicalRecordTab {
    history, // "Histórico": the clinical history and the note composer
    documents, // "Documentos": documents, prescriptions and exams
    treatment, // "Tratamento": treatment plans
    procedures, // "Procedimentos": executed procedures
    recordings, // "Gravações": consultation recordings
    photos, // "Fotos": clinical photos
    compliance, // "Compliance": the patient's legal documents
    forms, // "Formulários": forms sent to the patient
    notes, // "Anotações": staff notes
    financial, // "Financeiro": the patient's financial summary
};

// The panels that slide in from the page's right edge.
enum class MedicalRecordSidePanel {
    diary, // "Diário", for the patient's own professional
    staffNotes, // "Notas", where the "Anotações" tab is shown
};

// What the signed-in user may do on the record; the header and every panel read the same answers.
struct MedicalRecordRights
{
    bool canWrite = false; // "medical_records.write"
    bool canWriteEvolution = false; // medical_records.evolutions / create
    bool canEditEvolution = false; // medical_records.evolutions / update
    bool canDeleteRecords = false; // medical_records / delete
    bool canDeleteDocuments = false; // documents / delete
    bool canDeleteFinancial = false; // financial / delete

    static MedicalRecordRights of(const UserMap& user);
    // Notes may be written (the composer) by either right.
    bool canCompose() const { return canWrite || canWriteEvolution; }
    // An editable entry may be changed or given attachments by either right.
    bool canEditEntries() const { return canWrite || canEditEvolution; }
    bool operator==(const MedicalRecordRights&) const = default;
};

// The page as its panels may move it.
class MedicalRecordPageMoves
{
public:
    virtual ~MedicalRecordPageMoves() = default;

    // Shows the tab with this label; false (and nothing moves) when the user does not see it.
    virtual bool showTab(const QString& label) = 0;
    virtual bool hasTab(const QString& label) const = 0;
    virtual void toggleSidePanel(MedicalRecordSidePanel panel) = 0;
    // What a citation of the record assistant ("[EVOLUCAO-12]") reads as: "Evolução dd/MM" or "Documento
    // dd/MM" for a loaded record or document; none otherwise.
    virtual std::optional<QString> citationLabel(const QString& kind, const QString& id) const = 0;
    // Goes where a citation points (its tab, the diary, the cited record).
    virtual void openCitation(const QString& kind, const QString& id) = 0;
};

// What a panel of the page is built with. Both pointers live as long as the page, which is the panel's
// parent: the state holds the patient, the record's sources, the address's keys (`state->route()`) and
// `reload()`, to call after any change.
struct MedicalRecordPanelContext
{
    MedicalRecordState* state = nullptr;
    MedicalRecordPageMoves* page = nullptr;
    MedicalRecordRights rights;
};

// Builds a panel inside `parent`. A tab's panel is built the first time its tab is shown and kept while
// the page lives; the page builds it again when the user's rights change.
using MedicalRecordPanelBuilder = std::function<QWidget*(const MedicalRecordPanelContext& record, QWidget* parent)>;
// A header action of the page (the record assistant, the record settings).
using MedicalRecordAction = std::function<QCoro::Task<>(QWidget* context, MedicalRecordPanelContext record)>;
// Finishes today's appointment in progress; true once it was finished.
using MedicalRecordFinish = std::function<QCoro::Task<bool>(QWidget* context, QJsonObject appointment)>;
// Runs once when the page opens; whatever it keeps lives as a child of `page`.
using MedicalRecordCompanion = std::function<void(const MedicalRecordPanelContext& record, QObject* page)>;

// What other modules put into the record page. The program fills it once, where it registers the screens;
// a tab without a panel shows that its panel is not available yet, and a header action, a side panel or
// the finishing of today's appointment that nobody provides is not offered at all.
struct MedicalRecordSlots
{
    std::map<MedicalRecordTab, MedicalRecordPanelBuilder> tabs;
    std::map<MedicalRecordSidePanel, MedicalRecordPanelBuilder> sidePanels;
    // Shown in the header block under the follow-ups (post-visit drafts ready, for instance).
    MedicalRecordPanelBuilder headerHint;
    // "Assistente de IA".
    MedicalRecordAction assistant;
    // "Configurações do prontuário".
    MedicalRecordAction settings;
    // "Finalizar atendimento" on the bar of today's appointment in progress: the one way an appointment is
    // finished, never a bare status change.
    MedicalRecordFinish finishAppointment;
    // Hand-offs that follow the page's life (a recording controller told which patient is on screen).
    std::vector<MedicalRecordCompanion> companions;
};

} // namespace oravela
