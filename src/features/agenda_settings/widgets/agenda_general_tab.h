#pragma once

#include "domain/appointments/agenda_schedule.h"

#include <QWidget>

#include <memory>
#include <optional>

class QPushButton;
class QStackedWidget;

namespace oravela {

class AppDialog;
class AppSelectField;
class AppTimeField;
class ErrorState;
class SaveAction;

// "Geral": the agenda's opening window and default slot length. Given no stored hours it reads them first:
// nothing is saved over hours that were not read. A valid window is stored as the organisation's "agenda"
// section, and the dialog closes with it once stored.
class AgendaGeneralTab : public QWidget
{
    Q_OBJECT

public:
    AgendaGeneralTab(std::optional<AgendaScheduleSettings> stored, AppDialog* dialog, QWidget* parent = nullptr);

    AppTimeField* startField() const { return m_start; }
    AppTimeField* endField() const { return m_end; }
    AppSelectField* intervalField() const { return m_interval; }
    QPushButton* saveButton() const { return m_save; }
    // Set once a save's answer was lost (see SaveAction::answerLost).
    std::shared_ptr<const bool> answerLost() const;

private:
    QWidget* buildForm();
    void load();
    void fill(const AgendaScheduleSettings& settings);
    void save();

    AgendaScheduleSettings m_settings;
    // The hours as the tab showed them when it opened.
    AgendaScheduleSettings m_opened;
    bool m_loaded = false;
    QStackedWidget* m_pages;
    ErrorState* m_error;
    AppTimeField* m_start = nullptr;
    AppTimeField* m_end = nullptr;
    AppSelectField* m_interval = nullptr;
    QPushButton* m_save = nullptr;
    SaveAction* m_saveAction = nullptr;
};

} // namespace oravela
