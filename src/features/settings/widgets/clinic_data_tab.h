#pragma once

#include "core/state/load_state.h"
#include "features/settings/address_fields.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace oravela {

class AddressFields;
class AppSwitch;
class ErrorState;
class SavingButton;

// The "geral" tab of the settings page: the clinic's organisation record (name, e-mail, phone, document,
// address, time zone shown) saved with one button, and the signed-in user's marketing consent, saved as
// the switch moves. The settings page keeps one for its whole life, so what is typed (address included)
// stays while other tabs are shown. Nothing can be saved until the record has loaded: a failed load shows
// its reason and "Tentar novamente" instead of a blank form that would overwrite the clinic's data.
class ClinicDataTab : public QWidget
{
    Q_OBJECT

public:
    explicit ClinicDataTab(QWidget* parent = nullptr);
    ~ClinicDataTab() override;

    void load();
    void save();
    const LoadState<QJsonObject>& organization() const { return m_organization; }
    // Set once the first load ended, however it ended.
    bool hasFinishedFirstLoad() const { return m_firstLoadFinished; }
    AddressFields* addressFields() const { return m_address; }
    AppSwitch* marketingSwitch() const { return m_marketingSwitch; }

Q_SIGNALS:
    void firstLoadFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildForm();
    QWidget* buildIdentity(QWidget* parent);
    QWidget* buildAddressSection(QWidget* parent);
    QWidget* buildMarketingSection(QWidget* parent);
    void loaded(std::exception_ptr error);
    void fill(const QJsonObject& record);
    void showFace();
    void loadMarketingConsent();
    void showMarketing();
    void updateMarketingConsent(bool optedIn);
    QJsonObject body() const;
    void applyPadding();
    void applyTimezoneWidth();

    LoadState<QJsonObject> m_organization;
    // The record as the service holds it, and the body the form would have sent as it was filled.
    QJsonObject m_stored;
    QJsonObject m_opened;
    bool m_firstLoadFinished = false;
    bool m_marketingLoading = true;
    bool m_marketingUpdating = false;
    bool m_optedIn = false;
    std::optional<QString> m_marketingVersion;

    QStackedWidget* m_faces = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_form = nullptr;
    ErrorState* m_error = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_document = nullptr;
    QWidget* m_timezoneBox = nullptr;
    QLineEdit* m_timezone = nullptr;
    QWidget* m_addressHolder = nullptr;
    QPointer<AddressFields> m_address;
    QProgressBar* m_marketingProgress = nullptr;
    QLabel* m_marketingUnavailable = nullptr;
    QWidget* m_marketingRow = nullptr;
    AppSwitch* m_marketingSwitch = nullptr;
    QPushButton* m_saveButton = nullptr;
    SavingButton* m_saving = nullptr;
};

} // namespace oravela
