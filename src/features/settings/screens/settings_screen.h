#pragma once

#include <QWidget>

namespace oravela {

// The settings page on one of its tabs ("/configuracoes?tab=<slug>"). Tabs whose screens are not part of
// the program yet show a page that names them.
class SettingsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsScreen(const QString& tab, QWidget* parent = nullptr);

    QString tab() const { return m_tab; }

private:
    QString m_tab;
    QWidget* m_page = nullptr;
};

} // namespace oravela
