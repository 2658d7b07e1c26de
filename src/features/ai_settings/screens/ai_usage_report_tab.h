#pragma once

#include "core/state/load_state.h"
#include "features/ai_settings/models/ai_usage_report.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppTabChip;
class PageScaffold;
class PatientPickerField;

// "Uso de IA": the clinic's AI activity between two days, for everyone or a chosen patient, printable for
// the medical council's inspectors. The service computes the report; the tab picks the period and the patient and shows
// the answer of the newest request.
class AiUsageReportTab : public QWidget
{
    Q_OBJECT

public:
    explicit AiUsageReportTab(QWidget* parent = nullptr);
    ~AiUsageReportTab() override;

    const AiUsageRange& range() const { return m_range; }
    AiUsagePeriod period() const { return m_period; }
    const std::optional<QJsonObject>& report() const { return m_report; }
    const LoadState<QJsonObject>& loads() const { return m_loads; }
    PatientPickerField* patientField() const { return m_patient; }
    QPushButton* printButton() const { return m_print; }

    void setPeriod(AiUsagePeriod period);

private:
    struct Filters
    {
        AiUsageRange range;
        QString patientId;
        bool operator==(const Filters&) const = default;
    };

    QWidget* buildFilters();
    void load();
    void loaded(std::exception_ptr error);
    QCoro::Task<> pickRange();
    QCoro::Task<> print();
    void redraw();
    void showReport();
    Filters filters() const;

    AiUsagePeriod m_period = AiUsagePeriod::days30;
    AiUsageRange m_range;
    std::optional<QJsonObject> m_selectedPatient;
    LoadState<QJsonObject> m_loads;
    std::optional<QJsonObject> m_report;
    Filters m_reportFilters;
    Filters m_requested;
    bool m_failed = false;
    bool m_printing = false;

    PageScaffold* m_scaffold;
    QList<AppTabChip*> m_chips;
    QPushButton* m_print = nullptr;
    PatientPickerField* m_patient = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_error = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentColumn = nullptr;
};

} // namespace oravela
