#pragma once

#include "features/agenda_settings/models/telemedicine_settings.h"

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppSwitch;
class AppSwitchRow;

// The settings tab "teleconsulta": the consent term patients read before the video room, whether they
// must accept it, and the message "Enviar link" sends. A failed load leaves only its reason: nothing can
// be saved over settings that were not read.
class TelemedicineSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit TelemedicineSettingsTab(QWidget* parent = nullptr);

    QPlainTextEdit* consentField() const { return m_consent; }
    AppSwitch* requiredSwitch() const;
    QPlainTextEdit* messageField() const { return m_message; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* saveButton() const { return m_save; }
    QString ruleText() const;
    bool isLoaded() const { return m_loaded; }

private:
    QWidget* buildForm();
    QCoro::Task<> load();
    QCoro::Task<> save();
    void apply(const TelemedicineSettings& settings);
    void redraw();
    bool canWrite() const;

    TelemedicineSettings m_settings;
    // What the form would have sent as it showed the settings last read.
    QJsonObject m_opened;
    bool m_loaded = false;
    bool m_saving = false;
    QStackedWidget* m_pages;
    QLabel* m_failure;
    QPlainTextEdit* m_consent = nullptr;
    AppSwitchRow* m_required = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace oravela
