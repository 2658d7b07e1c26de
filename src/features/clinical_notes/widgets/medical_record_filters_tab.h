#pragma once

#include "features/clinical_notes/models/record_filter_defaults.h"
#include "features/clinical_notes/widgets/record_settings_tab.h"

#include <QHash>

class QHBoxLayout;
class QAbstractButton;

namespace oravela {

class AppSelectField;
class AppSwitch;

// "Ajustes": what the history opens with for this user (sub-tab, categories, only the user's own entries),
// and the period and "only mine" of the procedures tab.
// Only the user's saved filters change; leaving the dialog drops unsaved choices.
class MedicalRecordFiltersTab : public RecordSettingsTab
{
    Q_OBJECT

public:
    explicit MedicalRecordFiltersTab(QWidget* parent = nullptr);

protected:
    QCoro::Task<> fetch() override;
    QCoro::Task<> send() override;
    QString savedNotice() const override;

private:
    QHBoxLayout* chipRow(const QList<std::pair<QString, QString>>& options, QHash<QString, QAbstractButton*>& chips,
        const QString& namePrefix);
    void showDefaults();
    void addProcedureDefaults();

    HistoryFilterDefaults m_defaults;
    QHash<QString, QAbstractButton*> m_subTabs;
    QHash<QString, QAbstractButton*> m_categories;
    AppSwitch* m_onlyMine;
    ProcedureFilterDefaults m_procedures;
    AppSelectField* m_period;
    AppSwitch* m_onlyMyProcedures;
};

} // namespace oravela
