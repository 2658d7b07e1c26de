#pragma once

#include <QJsonObject>
#include <QWidget>

class QBoxLayout;
class QHBoxLayout;

namespace oravela {

class ElidedLabel;
class PatientAvatar;
class RecordIconButton;

// What the record's header offers; an action nobody provides is not shown.
struct MedicalRecordHeaderOffers
{
    bool wide = false;
    bool assistant = false;
    bool settings = false;
};

// The record page's header card: back, the patient's avatar and name (the registration details on a
// click), the important-information toggle, the alerts bell with its count, the assistant, and refresh and
// settings (in an overflow menu on narrow windows). On wide windows the page puts its tab bar in the row; on
// narrow ones, where the row leaves the name less than its whole width (a side panel open), the toggle, the
// bell and the assistant go to a line of their own under it.
class MedicalRecordHeader : public QWidget
{
    Q_OBJECT

public:
    MedicalRecordHeader(MedicalRecordHeaderOffers offers, QWidget* parent = nullptr);

    void setPatient(const QJsonObject& patient);
    void setImportantShown(bool shown);
    void setAlertCount(int count);
    void setRefreshEnabled(bool enabled);
    // Where the page puts its tab bar on wide windows; null on narrow ones.
    QWidget* tabSlot() const { return m_tabSlot; }
    // Narrow: the toggle, the bell and the assistant stand on the line under the name.
    bool actionsWrapped() const { return m_actionsWrapped; }

Q_SIGNALS:
    void backRequested();
    void infoRequested();
    void importantToggled();
    void alertsRequested();
    void assistantRequested();
    void refreshRequested();
    void settingsRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RecordIconButton* addIcon(
        const QString& name, const QString& objectName, const QString& tooltip, QBoxLayout* into = nullptr);
    void addTrailingActions();
    void addMainActions(QBoxLayout* into);
    void fitNarrowRow();
    void setActionsWrapped(bool wrapped);
    void openMoreMenu();
    void callPatient();

    MedicalRecordHeaderOffers m_offers;
    QJsonObject m_patient;
    bool m_refreshEnabled = true;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_content = nullptr;
    // Narrow only: the toggle, the bell and the assistant, in the row or on the line under it.
    QWidget* m_actions = nullptr;
    QHBoxLayout* m_secondLine = nullptr;
    bool m_actionsWrapped = false;
    QWidget* m_avatarSlot = nullptr;
    ElidedLabel* m_name = nullptr;
    QWidget* m_tabSlot = nullptr;
    RecordIconButton* m_important = nullptr;
    RecordIconButton* m_alerts = nullptr;
    RecordIconButton* m_refresh = nullptr;
    RecordIconButton* m_more = nullptr;
};

} // namespace oravela
