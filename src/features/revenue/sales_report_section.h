#pragma once

#include <QJsonObject>
#include <QSet>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

class AppSegmentedBar;
class PageHeader;

// "Relatório de vendas": the period's report the financial page loaded, category by category (value, share,
// cost and margin), each opening onto its subcategories and lines. The page owns which of "Vendido" and
// "Faturado" is shown (viewChanged asks for the other); the section also opens the cash closing. What is
// open is remembered by path, so a new report keeps it open.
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
