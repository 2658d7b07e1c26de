#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppSelectField;
class AppSwitch;
class BusyButtonIcon;
class PatientFieldSettingsDraft;

// The hub's two editing tabs over the same draft: what the staff form shows and requires, with the
// clinic's own questions ("Cadastro"), or what the patient gets on the public form ("Envio ao paciente").
class PatientFieldSettingsTab : public QWidget
{
    Q_OBJECT

public:
    PatientFieldSettingsTab(PatientFieldSettingsDraft* draft, bool publicForm, QWidget* parent = nullptr);

    void setSaving(bool saving);

Q_SIGNALS:
    void saveRequested();

private:
    struct StaffRow
    {
        AppSwitch* visible;
        AppSwitch* required;
    };

    QWidget* buildStaffRows();
    QWidget* buildPublicRows();
    QWidget* buildSaveBar();
    void refreshRows();
    void rebuildCustomCards();
    QWidget* buildCustomCard(const QJsonObject& field);

    PatientFieldSettingsDraft* m_draft;
    bool m_public;
    QList<StaffRow> m_staffRows;
    QList<AppSelectField*> m_publicRows;
    QList<QWidget*> m_editors;
    QVBoxLayout* m_cards = nullptr;
    QPushButton* m_save = nullptr;
    BusyButtonIcon* m_saveBusy = nullptr;
};

} // namespace oravela
