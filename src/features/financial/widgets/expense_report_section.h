#pragma once

#include <QJsonObject>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

class KpiCard;

// "Relatório" of the expenses: what the period paid and still has to pay, and the paid part by class and
// by category (subcategories under their parent), each with its share of what was paid.
class ExpenseReportSection : public QWidget
{
    Q_OBJECT

public:
    explicit ExpenseReportSection(QWidget* parent = nullptr);

    // The expenses of the page's income statement.
    void setStatement(const QJsonObject& dre);

signals:
    // The "A pagar" figure was clicked while there is something to pay.
    void scheduleRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addKpis(qint64 paid, qint64 open, qint64 openCount);
    void addClasses(const QJsonObject& expenses, qint64 paid);
    void addCategories(const QJsonObject& expenses, qint64 paid);

    QWidget* m_page = nullptr;
    QVBoxLayout* m_body = nullptr;
    KpiCard* m_openCard = nullptr;
    bool m_openClickable = false;
};

} // namespace oravela
