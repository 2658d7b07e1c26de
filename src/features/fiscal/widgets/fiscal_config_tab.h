#pragma once

#include "features/fiscal/models/fiscal_settings.h"
#include "features/fiscal/models/fiscal_status.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class BusyButtonIcon;
class EmissorPickerRow;
class FiscalCertificateUploader;
class FiscalProfileForm;

// What the configuration tab shows; the fiscal page hands it over after every load.
struct FiscalConfigInputs
{
    FiscalStatus status;
    FiscalSettings settings;
    QList<EmissorSummary> emissores;
    std::optional<QString> selectedEmissorId;
    // The form may be edited and saved only over the selected emitter's own, loaded profile.
    bool editable = false;
    // Why that profile is not there (empty while it is loading).
    QString lockReason;
};

// What the tab asks the page to do; every call to the service goes through these, except the postcode
// lookup.
struct FiscalConfigCallbacks
{
    std::function<QCoro::Task<>(FiscalProfile)> saveProfile;
    std::function<QCoro::Task<>()> createEmpresa;
    std::function<void()> certificateSent;
    std::function<void(QString)> selectEmissor;
    std::function<QCoro::Task<>()> createEmissor;
    std::function<void(QString)> setDefaultEmissor;
    std::function<void(QString)> removeEmissor;
    std::function<void()> retry;
};

// "Configuração": the emitter picker, the provider's status, the national issuer's guide, the company row,
// the certificate and the fiscal profile with "Salvar configuração". The form is filled again only when
// another profile arrives, so reloads keep what the user typed; it stays locked until the selected emitter's
// own profile has loaded.
class FiscalConfigTab : public QWidget
{
    Q_OBJECT

public:
    FiscalConfigTab(FiscalConfigCallbacks callbacks, QWidget* parent = nullptr);
    ~FiscalConfigTab() override;

    void setInputs(FiscalConfigInputs inputs);
    FiscalProfileForm* form() const { return m_form; }
    bool isSaving() const { return m_saving; }

private:
    void rebuildTop();
    QWidget* buildLockBanner(QWidget* parent);
    QWidget* buildGuide(QWidget* parent) const;
    QWidget* buildCompanyRow(QWidget* parent);
    void placeUploader();
    void refillIfAnotherProfile();
    void createEmissor();
    void createEmpresa();
    void save();
    void updateSaveButton();

    FiscalConfigCallbacks m_callbacks;
    FiscalConfigInputs m_inputs;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_top;
    QPointer<FiscalCertificateUploader> m_uploader;
    QString m_uploaderKey;
    QWidget* m_uploaderSlot = nullptr;
    FiscalProfileForm* m_form = nullptr;
    QPushButton* m_save = nullptr;
    BusyButtonIcon* m_saveBusy = nullptr;
    // Which profile the form was filled from: none before the first fill.
    std::optional<std::optional<QString>> m_filledFrom;
    bool m_filledEditable = false;
    bool m_saving = false;
    bool m_creatingEmpresa = false;
    bool m_creatingEmissor = false;
};

} // namespace oravela
