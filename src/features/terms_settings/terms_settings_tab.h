#pragma once

#include <QWidget>

class QStackedWidget;

namespace oravela {

class AppTabBar;

// The settings tab "termos": the documents patients sign, in sub-tabs over a tab bar, the first selected.
class TermsSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit TermsSettingsTab(QWidget* parent = nullptr);

    AppTabBar* tabBar() const { return m_tabs; }
    QWidget* currentView() const;

private:
    AppTabBar* m_tabs;
    QStackedWidget* m_views;
};

} // namespace oravela
