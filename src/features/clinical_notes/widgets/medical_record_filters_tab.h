#pragma once

#include "features/clinical_history/procedure_catalog.h"
#include "features/clinical_notes/models/record_filter_defaults.h"
#include "features/clinical_notes/widgets/record_settings_tab.h"

#include <QHash>

class QAbstractButton;
class QVBoxLayout;

namespace oravela {

class ConversationFilterChip;

class AppSegmentedBar;
class AppSelectField;
class AppSwitch;
class AppTabChip;

// "Ajustes": what this user's record opens with, and the record's tags and text defaults, by section —
// "Histórico" (sub-tab, categories and "only mine", the evolution tags, the record templates),
// "Procedimentos" (category, subcategory, service, period and "only mine"), "Anotações", "Documentos" (their
// tags and the exam tags) and "Editor de texto" (the alignment new notes start with, kept on this computer).
// Only the saved filters of the section shown are sent; leaving the dialog drops unsaved choices.
class MedicalRecordFiltersTab : public RecordSettingsTab
{
    Q_OBJECT

public:
    explicit MedicalRecordFiltersTab(QWidget* parent = nullptr);

    // "historico", "procedimentos", "anotacoes", "documentos" or "editor".
    void showSection(const QString& key);
    const QString& section() const { return m_section; }
    const ProcedureFilterDefaults& procedureDefaults() const { return m_procedures; }

protected:
    QCoro::Task<> fetch() override;
    QCoro::Task<> send() override;
    QString savedNotice() const override;
    QString loadFailureContext() const override { return QStringLiteral("Erro ao carregar seus ajustes"); }

private:
    QWidget* chipRow(const QList<std::pair<QString, QString>>& options, QHash<QString, ConversationFilterChip*>& chips,
        const QString& namePrefix, QWidget* parent);
    QWidget* buildHistorySection();
    QWidget* buildProceduresSection();
    QWidget* buildTagsSection(const QString& key);
    QWidget* buildEditorSection();
    QWidget* sectionHeader(const QString& title, const QString& subtitle, QWidget* parent);
    void showDefaults();
    void showProcedureSelects();
    void showAlignment();
    QCoro::Task<> reloadCatalog();
    QCoro::Task<> manageProcedures();

    QString m_section = QStringLiteral("historico");
    QHash<QString, AppTabChip*> m_sectionChips;
    QHash<QString, QWidget*> m_sections;
    HistoryFilterDefaults m_defaults;
    QHash<QString, ConversationFilterChip*> m_subTabs;
    QHash<QString, ConversationFilterChip*> m_categories;
    AppSwitch* m_onlyMine = nullptr;
    ProcedureFilterDefaults m_procedures;
    ProcedureCatalog m_catalog;
    AppSelectField* m_procedureCategory = nullptr;
    AppSelectField* m_procedureSubcategory = nullptr;
    AppSelectField* m_procedureService = nullptr;
    AppSelectField* m_period = nullptr;
    AppSwitch* m_onlyMyProcedures = nullptr;
    AppSegmentedBar* m_alignment = nullptr;
};

} // namespace oravela
