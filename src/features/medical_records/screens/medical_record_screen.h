#pragma once

#include "features/medical_records/medical_record_route.h"
#include "features/medical_records/medical_record_slots.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppTabBar;
class MedicalRecordHeader;
class MedicalRecordState;
class OpenAppointmentBar;
class PatientFollowUpsBoard;
class PatientImportantInfoBar;
class PatientOpenQuotesHint;
class RecordSidePanels;
class ScrollAwayHeader;

// A patient's clinical record at "/pacientes/:id/prontuario": a header with the patient's strip (today's
// appointment in progress, follow-ups, open budgets, important information) over the tabs the user may
// see, each tab a panel that other modules provide, and the side panels on the right edge. The page shows
// only a progress indicator until the first load; a failed first load leaves for the patient's page, a
// failed reload keeps what is shown.
class MedicalRecordScreen : public QWidget, public MedicalRecordPageMoves
{
    Q_OBJECT

public:
    MedicalRecordScreen(MedicalRecordRoute route, MedicalRecordSlots recordSlots, QWidget* parent = nullptr);
    ~MedicalRecordScreen() override;

    MedicalRecordState* state() const { return m_state; }
    const QStringList& tabLabels() const { return m_labels; }
    QString currentTabLabel() const;

    bool showTab(const QString& label) override;
    bool hasTab(const QString& label) const override { return m_labels.contains(label); }
    void toggleSidePanel(MedicalRecordSidePanel panel) override;
    std::optional<QString> citationLabel(const QString& kind, const QString& id) const override;
    void openCitation(const QString& kind, const QString& id) override;

Q_SIGNALS:
    void navigationRequested(const QString& location);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MedicalRecordPanelContext panelContext();
    void buildContent();
    void buildHeaderBlock(QWidget* parent);
    void buildHeader();
    void buildTabBar();
    void resetTabs();
    void showPage(int index);
    void redraw();
    void redrawStrip();
    void applyMargins();
    // The margins for the page's width and its open panel, and the wide or narrow layout they leave room for.
    void fitWidth();
    bool wideLayout() const;
    bool isPatientDoctor() const;
    void readRights();
    void onLoadFailed(const QString& notice, bool nothingShown);
    void openAlerts();
    void openInfo();
    void toggleImportant();
    void runHeaderAction(const MedicalRecordAction& action);
    void finishOpenAppointment();
    void go(const QString& location);

    MedicalRecordSlots m_slots;
    MedicalRecordState* m_state;
    MedicalRecordRights m_rights;
    QStringList m_labels;
    bool m_wide = false;
    bool m_showImportant = false;
    bool m_finishing = false;
    QVBoxLayout* m_outer = nullptr;
    QWidget* m_loading = nullptr;
    ScrollAwayHeader* m_frame = nullptr;
    QWidget* m_headerBlock = nullptr;
    QVBoxLayout* m_headerLayout = nullptr;
    MedicalRecordHeader* m_header = nullptr;
    OpenAppointmentBar* m_openBar = nullptr;
    PatientFollowUpsBoard* m_followUps = nullptr;
    PatientOpenQuotesHint* m_quotes = nullptr;
    PatientImportantInfoBar* m_important = nullptr;
    QWidget* m_narrowTabSlot = nullptr;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QHash<QString, QPointer<QWidget>> m_panels;
    RecordSidePanels* m_sidePanels = nullptr;
};

} // namespace oravela
