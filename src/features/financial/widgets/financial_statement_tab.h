#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

// The "DRE" tab: revenue, expenses, investments and the result of the page period as the service computed
// them, the attendance costs, and the statement as a spreadsheet.
class FinancialStatementTab : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialStatementTab(QWidget* parent = nullptr);

    void setStatement(const QJsonObject& dre);
    // Saves the spreadsheet in the downloads folder and opens it; false (with a notice) when it failed.
    bool exportSheet();

private:
    QWidget* revenueCard() const;
    QWidget* expensesCard() const;
    QWidget* investmentsCard() const;
    QWidget* resultCard() const;
    QWidget* executedCostsCard() const;

    QJsonObject m_dre;
    QVBoxLayout* m_cards;
};

} // namespace oravela
