#pragma once

#include <QJsonObject>
#include <QSet>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

class AppSegmentedBar;
class PageHeader;

// "Relatório de vendas": the financial page's sales report of its period as a tree of categories with their
// amounts, shares, costs and margins, down to the sale or receipt lines; "Vendido" or "Faturado" is the
// page's choice (viewChanged asks for the other). It also opens the cash-closing report. The expanded
// categories are remembered by their path across new reports.
class SalesReportSection : public QWidget
{
    Q_OBJECT

public:
    explicit SalesReportSection(QWidget* parent = nullptr);

    void setReport(const QJsonObject& report, const QString& view);
    bool isSold() const { return m_view != u"faturado"; }
    const QSet<QString>& expanded() const { return m_expanded; }
    // Opens or closes a category, as a click on its row does.
    void toggle(const QString& path);

Q_SIGNALS:
    void viewChanged(const QString& view);

private:
    void rebuild();
    void addNode(const QJsonObject& node, int depth, const QString& parentPath, qint64 grandTotal);
    void addEntries(const QJsonObject& node, int depth);

    QJsonObject m_report;
    QString m_view = QStringLiteral("vendido");
    QSet<QString> m_expanded;
    PageHeader* m_header = nullptr;
    AppSegmentedBar* m_views = nullptr;
    QVBoxLayout* m_tree = nullptr;
};

} // namespace oravela
