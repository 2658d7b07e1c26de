#pragma once

#include "core/api/write_action.h"
#include "features/terms_settings/models/signature_settings.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class AppSwitch;
class BusySpinner;
class ErrorState;

// "Ajustes" of the terms tab: the signature link's channels, the evidence captured and the data the signer
// fills in, for the whole clinic. Nothing is offered for saving until the stored settings were read.
class SignatureSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit SignatureSettingsTab(QWidget* parent = nullptr);

    bool isLoaded() const { return m_loaded; }
    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    QPushButton* saveButton() const { return m_save; }

private:
    QWidget* buildForm();
    QWidget* channelsCard();
    QWidget* dispatchCard();
    QWidget* captureCard();
    QWidget* signerCard();
    QWidget* bundleCard();
    AppSwitch* addSwitch(QVBoxLayout* column, const QString& name, const QString& title, const QString& subtitle);
    QCoro::Task<> load();
    QCoro::Task<> save();
    void showSettings(const SignatureSettings& settings);
    SignatureSettings chosen() const;
    void redraw();

    // What the switches showed as read (or as last saved): a save sends only what differs from it.
    SignatureSettings m_opened;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_saving = false;
    // A save tried again after its answer was lost sends the key it had.
    WriteAction m_writes;
    QStackedWidget* m_pages;
    ErrorState* m_error;
    QProgressBar* m_progress = nullptr;
    QCheckBox* m_email = nullptr;
    QCheckBox* m_whatsApp = nullptr;
    AppSwitch* m_selfie = nullptr;
    AppSwitch* m_location = nullptr;
    AppSwitch* m_cpf = nullptr;
    AppSwitch* m_address = nullptr;
    AppSwitch* m_bundle = nullptr;
    QList<QWidget*> m_controls;
    QPushButton* m_save = nullptr;
    BusySpinner* m_saveSpinner = nullptr;
};

} // namespace oravela
