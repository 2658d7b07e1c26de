#pragma once

#include "core/state/load_state.h"
#include "features/settings/models/personalization_rules.h"

#include <QWidget>

#include <exception>

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppSegmentedBar;
class AppSelectField;
class ErrorState;
class SavingButton;

// The "personalizacao" tab: the clinic's welcome message and time zone (administrators change them and
// save with a button; nothing is saved until they have loaded), and this computer's colour scheme and font,
// applied and stored at once. A new time zone refreshes the session, so the clinic's clock follows at once.
class PersonalizationSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit PersonalizationSettingsTab(QWidget* parent = nullptr);
    ~PersonalizationSettingsTab() override;

    void load();
    void save();
    const LoadState<PersonalizationValues>& state() const { return m_state; }
    // The zone the save would send.
    const QString& selectedTimezone() const { return m_timezone; }
    QPlainTextEdit* welcomeField() const { return m_welcome; }
    AppSelectField* timezoneField() const { return m_timezoneField; }
    QPushButton* saveButton() const { return m_saveButton; }

private:
    QWidget* buildExperience(QWidget* parent);
    QWidget* buildAppearance(QWidget* parent);
    void loaded(std::exception_ptr error);
    void redraw();
    void showAppearance();

    LoadState<PersonalizationValues> m_state;
    QString m_timezone;
    QStackedWidget* m_faces = nullptr;
    QStackedWidget* m_experienceFaces = nullptr;
    QWidget* m_experienceFields = nullptr;
    ErrorState* m_experienceError = nullptr;
    QPlainTextEdit* m_welcome = nullptr;
    AppSelectField* m_timezoneField = nullptr;
    AppSegmentedBar* m_themeBar = nullptr;
    AppSegmentedBar* m_fontBar = nullptr;
    QPushButton* m_saveButton = nullptr;
    SavingButton* m_saving = nullptr;
};

} // namespace oravela
