#pragma once

#include <QWidget>

class QLabel;

namespace oravela {

class AppSwitch;

// A switch with its title and a short explanation beside it, optionally behind an icon: one setting that
// is on or off.
class AppSwitchRow : public QWidget
{
    Q_OBJECT

public:
    AppSwitchRow(const QString& title, const QString& subtitle, QWidget* parent, const QString& iconName = {});

    AppSwitch* toggle() const { return m_switch; }
    QString title() const;
    void setSubtitle(const QString& subtitle);
    QString subtitle() const;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
    AppSwitch* m_switch;
};

// A switch made elsewhere beside its title and, muted under it, its explanation; the switch at the top.
QWidget* makeSwitchWithTexts(
    AppSwitch* toggle, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

} // namespace oravela
