#pragma once

#include "core/json/json_read.h"
#include "features/agenda_settings/models/procedure_guide.h"

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace oravela {

class BusyButtonIcon;

class AppSelectField;
class AppSwitch;
class ErrorState;
class FollowUpAttemptsEditor;

// "Guia de procedimento": the guide sent for signature when an appointment is executed, and the charges
// while it stays unsigned. The "termos" flow is shared with other screens: it is read again just before
// saving and only this tab's keys change, so what another screen stored meanwhile is kept.
class ProcedureGuideSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit ProcedureGuideSettingsTab(QWidget* parent = nullptr);

    QPushButton* saveButton() const { return m_save; }
    FollowUpAttemptsEditor* attempts() const { return m_attempts; }

private:
    QCoro::Task<> load();
    QCoro::Task<> save();
    QWidget* buildForm();
    void offerInstances(const JsonList& instances);
    void manageWhatsApp();
    void redraw();
    ProcedureGuideSettings shownSettings() const;

    bool m_loaded = false;
    // The guide's keys as the tab showed them when loaded or last saved.
    QJsonObject m_opened;
    bool m_saving = false;
    QStackedWidget* m_pages;
    ErrorState* m_error;
    AppSwitch* m_send;
    AppSelectField* m_instance;
    QPlainTextEdit* m_message;
    AppSwitch* m_followUp;
    FollowUpAttemptsEditor* m_attempts;
    AppSwitch* m_task;
    QWidget* m_followUpBlock = nullptr;
    QPushButton* m_save;
    BusyButtonIcon* m_saveBusy = nullptr;
};

} // namespace oravela
