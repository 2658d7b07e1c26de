#pragma once

#include "features/reports/models/report_sections.h"

#include <QList>
#include <QWidget>

class QGridLayout;

namespace oravela {

class AppTabBar;
class PageScaffold;

// "Relatórios": the reports of every module the user may view, one tab per module, each card opening its
// report where it lives.
class ReportsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ReportsScreen(QWidget* parent = nullptr);

    const QList<ReportSection>& sections() const { return m_sections; }
    int currentSection() const { return m_current; }
    void selectSection(int index);
    int gridColumns() const { return m_columns; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void fillGrid();
    QWidget* card(const ReportEntry& entry);
    void open(const ReportEntry& entry);

    QList<ReportSection> m_sections;
    int m_current = 0;
    int m_columns = 0;
    PageScaffold* m_scaffold = nullptr;
    AppTabBar* m_tabs = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
};

} // namespace oravela
