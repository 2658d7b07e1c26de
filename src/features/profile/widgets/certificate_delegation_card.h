#pragma once

#include "core/api/latest_value_writer.h"
#include "core/api/retried_write.h"
#include "core/json/json_read.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppSelectField;
class BusyButtonIcon;
class ConversationFilterChip;
class AppSwitch;

// Who may ask for the professional's signature, all sent together.
struct DelegationSettings
{
    bool allow = false;
    QString reauth = QStringLiteral("each");
    QList<qint64> autoApproved;
    bool operator==(const DelegationSettings&) const = default;
};

// "Assinatura digital": the A1 certificate the service signs with (or only its password), the cloud
// certificate's confirmation window, the outside prescription account and signature delegation to
// colleagues. Shows nothing until the status is read; a status that could not be read is said.
class CertificateDelegationCard : public QWidget
{
    Q_OBJECT

public:
    explicit CertificateDelegationCard(QWidget* parent = nullptr);
    ~CertificateDelegationCard() override;

    QLineEdit* passwordField() const { return m_password; }
    AppSwitch* delegationSwitch() const { return m_allow; }
    AppSelectField* cloudSelect() const { return m_cloudSelect; }

private:
    void build();
    QWidget* buildCertificateRow(QWidget* parent);
    QWidget* buildUploadForm(QWidget* parent);
    QWidget* buildCloudBlock(QWidget* parent);
    QWidget* buildDelegationBlock(QWidget* parent);
    QCoro::Task<> load();
    QCoro::Task<> checkMemed();
    QCoro::Task<> reloadAfterChange();
    void applyStatus(const QJsonObject& status);
    void render();
    void rebuildColleagues();
    void showDelegation(const DelegationSettings& settings);
    void choose(DelegationSettings settings);
    QCoro::Task<> pickPfx();
    QCoro::Task<> uploadCertificate();
    QCoro::Task<> removeCertificate();
    QCoro::Task<bool> sendRemoval();
    QCoro::Task<> saveCloudSession(std::optional<int> minutes);

    bool m_loaded = false;
    bool m_loadFailed = false;
    bool m_busy = false;
    // The same upload asked again after a lost answer goes under its first key.
    RetriedWrite<QStringList> m_uploads;
    RetriedWrite<bool> m_removals;
    bool m_cloudSaving = false;
    bool m_memedAvailable = false;
    bool m_hasCertificate = false;
    bool m_hasPassword = false;
    std::optional<QString> m_commonName;
    std::optional<QString> m_validUntil;
    JsonList m_colleagues;
    std::optional<int> m_cloudMinutes;
    QString m_pickedName;
    QByteArray m_pickedBytes;
    QLabel* m_failure = nullptr;
    QPushButton* m_retry = nullptr;
    QWidget* m_certificateRow = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_validity = nullptr;
    QPushButton* m_remove = nullptr;
    QLabel* m_missingPassword = nullptr;
    QWidget* m_uploadHelp = nullptr;
    QPushButton* m_pick = nullptr;
    QWidget* m_pickRow = nullptr;
    QWidget* m_passwordBox = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_submit = nullptr;
    BusyButtonIcon* m_submitBusy = nullptr;
    QWidget* m_cloud = nullptr;
    QLabel* m_cloudSavingLabel = nullptr;
    AppSelectField* m_cloudSelect = nullptr;
    QPushButton* m_memed = nullptr;
    QWidget* m_delegationBlock = nullptr;
    QLabel* m_delegationSaving = nullptr;
    AppSwitch* m_allow = nullptr;
    QWidget* m_reauthBox = nullptr;
    AppSelectField* m_reauth = nullptr;
    QWidget* m_autoBox = nullptr;
    QWidget* m_chips = nullptr;
    QList<ConversationFilterChip*> m_chipBoxes;
    std::unique_ptr<LatestValueWriter<DelegationSettings>> m_delegation;
};

} // namespace oravela
