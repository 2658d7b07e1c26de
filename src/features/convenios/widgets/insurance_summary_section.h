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

// "Por convênio": one row per insurer over the chosen days of care, with the amounts the service sums up
// (billed, not sent yet, awaiting the return, paid, glossed), the share glossed, and a total row once two
// insurers are listed. On a section narrower than 600 px each insurer is an entry of its own, its amounts
// wrapping under its name.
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
    QWidget* compactList() const { return m_compact; }
    bool isCompact() const;
    // The rows shown: the insurers in the chosen order, then the total row when there are two or more.
    JsonList shownRows() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void showCompactRows(const JsonList& rows);
    QWidget* compactRow(const QJsonObject& row, QWidget* parent) const;
    void showLayout();
    void setUpColumns(bool money);
    void redraw();

    LoadState<QJsonObject> m_state;
    QString m_error;
    PeriodSelection m_period { QStringLiteral("all"), {}, {} };
    std::optional<QString> m_sortKey;
    bool m_ascending = true;
    std::optional<bool> m_shownMoney;
    std::optional<bool> m_shownBothDates;
    PageScaffold* m_scaffold = nullptr;
    AppIconButton* m_refresh = nullptr;
    DataTable* m_table = nullptr;
    QWidget* m_compactHolder = nullptr;
    QWidget* m_compact = nullptr;
};

} // namespace oravela
