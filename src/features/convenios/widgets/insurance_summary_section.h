#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/time/period_selection.h"

#include <QWidget>

#include <optional>

namespace oravela {

class AppIconButton;
class DataTable;
class PageScaffold;

// "Por convênio": for a period of care dates, per insurer, what the clinic produced in insurer appointments
// and where that money stands (to send, awaiting the insurer, received, glossed), with the gloss rate and a
// total row when there are several insurers. The service works out every figure.
class InsuranceSummarySection : public QWidget
{
    Q_OBJECT

public:
    explicit InsuranceSummarySection(QWidget* parent = nullptr);
    ~InsuranceSummarySection() override;

    void load();
    void setPeriod(const PeriodSelection& period);
    const LoadState<QJsonObject>& state() const { return m_state; }
    DataTable* table() const { return m_table; }
    // The rows shown: the insurers in the chosen order, then the total row when there are two or more.
    JsonList shownRows() const;

private:
    void build();
    void setUpColumns(bool money);
    void redraw();

    LoadState<QJsonObject> m_state;
    QString m_error;
    PeriodSelection m_period { QStringLiteral("all"), {}, {} };
    std::optional<QString> m_sortKey;
    bool m_ascending = true;
    std::optional<bool> m_shownMoney;
    PageScaffold* m_scaffold = nullptr;
    AppIconButton* m_refresh = nullptr;
    DataTable* m_table = nullptr;
};

} // namespace oravela
