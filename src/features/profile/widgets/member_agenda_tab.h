#pragma once

#include <QWidget>

class QVBoxLayout;

namespace oravela {

class AppColorPickerField;
class AppSwitch;
class MemberAccessSection;
class ProfessionalWeekEditor;
class TimeBlocksList;

// "Agenda" of the member editor: whether the member shows in the agenda and with which colour (sent by the
// section's save), and the weekly hours and dated blocks, which their editors store at once. Those belong
// to the name and login the service holds for the member, never to a name still being typed.
class MemberAgendaTab : public QWidget
{
    Q_OBJECT

public:
    explicit MemberAgendaTab(MemberAccessSection& section, QWidget* parent = nullptr);

    // Follows the stored name: the editors are built again when it changed.
    void refreshLive();

    AppSwitch* agendaSwitch() const { return m_switch; }
    AppColorPickerField* colorField() const { return m_color; }
    ProfessionalWeekEditor* weekEditor() const { return m_week; }
    TimeBlocksList* blocksList() const { return m_blocks; }
    QString editorsName() const { return m_editorsName; }

private:
    void rebuildEditors();

    MemberAccessSection& m_section;
    AppSwitch* m_switch = nullptr;
    QWidget* m_onBody = nullptr;
    QWidget* m_offBody = nullptr;
    AppColorPickerField* m_color = nullptr;
    QVBoxLayout* m_editorsColumn = nullptr;
    QWidget* m_editors = nullptr;
    ProfessionalWeekEditor* m_week = nullptr;
    TimeBlocksList* m_blocks = nullptr;
    QString m_editorsName;
    QString m_editorsUser;
    bool m_built = false;
};

} // namespace oravela
