#pragma once

#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "domain/appointments/appointment_detail_action.h"

#include <QJsonObject>
#include <QMargins>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QStackedWidget;

namespace oravela {

class AppTabBar;
class ConfirmationLinkControls;
class DetailActionsBar;
class DetailGeneralTab;
class ReliableSelectionArea;
class DetailHeader;
class DetailHistoryPanel;

struct AppointmentDetailOptions
{
    // Members, to show professionals by their display names.
    JsonList members {};
    // "execute_service", or "open_record" when finishing the activity means writing in the record.
    QString primaryAction = QStringLiteral("execute_service");
    // Actions whose flow the caller lacks: not offered.
    QList<AppointmentDetailAction> hidden {};
    // Where the record's shortcuts lead (the dialog closes first); without it they are not offered.
    std::function<void(QString)> navigate {};
};

// The action the user chose and the appointment it is for, as the dialog held it then (another one of
// the patient's when the user switched, with the fields the dialog loaded).
struct AppointmentDetailChoice
{
    AppointmentDetailAction action;
    QJsonObject appointment;
};

// One appointment with its patient: header with the status, the facts and notes, the patient's plans and
// forms, the confirmation link and the actions, and on wide windows the patient's other appointments.
// It saves the notes, discards an unfinished execution and copies the link itself; every other action
// closes it and goes back to the caller, who carries it out.
class AppointmentDetailDialog final : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a QVariantMap {"action": int, "appointment": QJsonObject}.
    static inline const QString dialogKey = QStringLiteral("appointment_detail");

    AppointmentDetailDialog(QWidget* context, QJsonObject appointment, AppointmentDetailOptions options);

    // Opens the dialog; the choice, or nullopt when it was closed without one.
    static QCoro::Task<std::optional<AppointmentDetailChoice>> show(
        QWidget* context, QJsonObject appointment, AppointmentDetailOptions options = {});
    // Reads the appointment first; a failed read is told and opens nothing.
    static QCoro::Task<std::optional<AppointmentDetailChoice>> showById(
        QWidget* context, QString appointmentId, AppointmentDetailOptions options = {});

    const QJsonObject& current() const { return m_current; }
    // Another appointment of the same patient, shown in place.
    void switchTo(const QJsonObject& appointment);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void build();
    QWidget* buildTabs(QWidget* parent);
    QWidget* tabPage(int index);
    QWidget* examsPage(const std::optional<QString>& patientId);
    QWidget* prescriptionsPage(const std::optional<QString>& patientId);
    QMargins pageMargins() const;
    QWidget* signaturesPanel(const QString& patientId, QWidget* parent) const;
    void redraw();
    void choose(AppointmentDetailAction action);
    void leaveFor(const QString& path);
    void loadPatient();
    void loadHistory();
    void loadOverdueCount();
    void showOverdueCount(int count);
    void loadFresh();
    QCoro::Task<> saveNotes();
    void flushNotes();
    QCoro::Task<> discardDraft();
    QCoro::Task<> openComposition();
    QCoro::Task<> copyConfirmationLink();
    QCoro::Task<> openPatientForm();
    bool linkAllowed() const;
    QString currentId() const;

    QPointer<QWidget> m_context;
    AppointmentDetailOptions m_options;
    QJsonObject m_current;
    std::optional<QJsonObject> m_patient;
    int m_patientReads = 0; // the newest read of the patient; an older answer is dropped
    std::optional<JsonList> m_history;
    std::optional<QString> m_historyFailure;
    std::optional<QString> m_notesInFlight;
    // Kept while a notes save's or a discard's answer is unknown, so their retry cannot be stored twice.
    WriteAction m_notesWrites;
    WriteAction m_discardWrites;
    bool m_discarding = false;
    bool m_compositionOpen = false;
    bool m_linkCopying = false;
    std::optional<QString> m_linkAddress;
    std::optional<QString> m_linkError;
    DetailHeader* m_header = nullptr;
    DetailGeneralTab* m_general = nullptr;
    ReliableSelectionArea* m_generalArea = nullptr;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    // What each tab shows, in the bar's order ("Financeiro" only when its module is there).
    QList<int> m_tabKinds;
    ConfirmationLinkControls* m_link = nullptr;
    DetailActionsBar* m_actions = nullptr;
    DetailHistoryPanel* m_historyPanel = nullptr;
};

} // namespace oravela
