#pragma once

#include "core/api/write_action.h"
#include "features/agenda_settings/models/online_booking_settings.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class BusyButtonIcon;

class AppSwitch;
class ErrorState;

// "Agendamento online": whether patients may book on the clinic's public page, what it offers, how far
// ahead and with how much notice, its introduction, and the page's address and website code. Nothing is
// saved until the stored choices were read: a form of defaults would switch booking off and drop them.
class OnlineBookingSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit OnlineBookingSettingsTab(QWidget* parent = nullptr);

    const OnlineBookingChoices& choices() const { return m_state.choices; }
    QPushButton* saveButton() const { return m_save; }

private:
    QCoro::Task<> load();
    QCoro::Task<> save();
    void buildForm();
    void showSections();
    QWidget* setupNotice();
    QWidget* section(const QString& title, const QString& subtitle, QWidget* content);
    QWidget* linkSection();
    QWidget* embedSection();
    QWidget* chips(const QList<std::pair<QString, QString>>& items, QStringList OnlineBookingChoices::*selected,
        const QString& emptyNotice);
    QWidget* numbersRow();
    QLineEdit* numberField(const QString& name, int low, int high, int OnlineBookingChoices::*value);
    QWidget* copyField(const QString& label, const QString& name, const QString& value, bool openable);
    void redraw();

    OnlineBookingState m_state;
    bool m_loaded = false;
    bool m_saving = false;
    // A save tried again after its answer was lost sends the key it had.
    WriteAction m_writes;
    QStackedWidget* m_pages;
    ErrorState* m_error;
    QWidget* m_form = nullptr;
    QVBoxLayout* m_column = nullptr;
    AppSwitch* m_enabled = nullptr;
    QLabel* m_setup = nullptr;
    QWidget* m_sections = nullptr;
    QPlainTextEdit* m_intro = nullptr;
    QList<std::pair<QLineEdit*, int OnlineBookingChoices::*>> m_numbers;
    QPushButton* m_save;
    BusyButtonIcon* m_saveBusy = nullptr;
};

} // namespace oravela
