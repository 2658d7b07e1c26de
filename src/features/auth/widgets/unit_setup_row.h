#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace oravela {

class AppSwitch;

// One line of the unit setup dialog: an optional icon, a title (with badges), a muted subtitle and an
// optional switch at the end.
class UnitSetupRow : public QWidget
{
    Q_OBJECT

public:
    UnitSetupRow(const QString& title, QWidget* parent);

    void setLeadingIcon(const QString& iconName, const QColor& color);
    void addBadge(const QString& label);
    void setSubtitle(const QString& text);
    AppSwitch* addSwitch(bool on);
    AppSwitch* switchButton() const { return m_switch; }

private:
    QHBoxLayout* m_row;
    QHBoxLayout* m_titleRow;
    QLabel* m_title;
    QLabel* m_subtitle;
    AppSwitch* m_switch = nullptr;
};

} // namespace oravela
