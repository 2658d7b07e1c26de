#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

namespace oravela {

class KpiCard;

// "Relatórios": the patient's money as read from what the panel already loaded: the instalments by where
// they stand, revenue by budget and payments by method, six months of expected and paid amounts and the
// payment history.
class PatientFinancialReportsTab : public QWidget
{
    Q_OBJECT

public:
    explicit PatientFinancialReportsTab(QWidget* parent = nullptr);

    // Rebuilds the report; `today` is the clinic's.
    void show(const JsonList& entries, const JsonList& budgets, bool pricesHidden, QDate today);

    QList<KpiCard*> kpis() const;
    // The texts of the history rows, newest first ("description\ndate · method · amount").
    QStringList historyRows() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* proportionSection(const QString& title, const QList<std::pair<QString, qint64>>& amounts) const;
    QString money(qint64 cents) const;

    bool m_pricesHidden = false;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    QBoxLayout* m_proportions = nullptr;
    QStringList m_history;
};

} // namespace oravela
