#pragma once

#include "core/api/retried_write.h"
#include "features/profile/models/member_access_rules.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AddressFields;
class AppSelectField;
class AppSwitch;
class BusySpinner;
class CboField;
class FormFieldGrid;
class ContactAvatar;
class MemberAccessSection;
class MemberCertificateBlock;
class RichTextController;
class SpecialtiesEditor;
class StampField;

// "Informações" of the member editor: photo, identity and login, password, address, dates, status, display
// name and, for health professionals, registration, CBO, specialties, stamp and certificate. Every value
// waits for the section's save; uploads store their file at once and leave its id for the save.
class MemberInfoTab : public QWidget
{
    Q_OBJECT

public:
    MemberInfoTab(MemberAccessSection& section, const MemberTexts& texts, QWidget* parent = nullptr);
    ~MemberInfoTab() override;

    MemberTexts texts() const;
    // Marks every wrong field; false when one is wrong (the first is scrolled to).
    bool validate();
    std::optional<QJsonObject> address() const;
    QString stampHtml() const;
    // The new password typed (trimmed); empty for the owner, who has no field.
    QString newPassword() const;
    void clearPassword();
    // The member's role may have changed with a reload: the password block follows it.
    void refreshLive();

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* emailEdit() const { return m_email; }
    QLineEdit* phoneEdit() const { return m_phone; }
    QLineEdit* birthEdit() const { return m_birth; }
    QLineEdit* admissionEdit() const { return m_admission; }
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* photoButton() const { return m_photoButton; }
    AppSelectField* statusSelect() const { return m_status; }
    AppSwitch* doctorSwitch() const { return m_doctor; }
    QWidget* doctorBlock() const { return m_doctorBlock; }
    StampField* stampField() const { return m_stamp; }
    MemberCertificateBlock* certificateBlock() const { return m_certificate; }
    SpecialtiesEditor* specialtiesEditor() const { return m_specialties; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    FormFieldGrid* addGrid(QWidget* parent);
    QWidget* buildPhotoRow(QWidget* parent);
    QWidget* buildIdentity(const MemberTexts& texts, QWidget* parent);
    void buildPasswordBlock(QVBoxLayout* column, QWidget* parent);
    QWidget* buildDates(const MemberTexts& texts, QWidget* parent);
    QWidget* buildDoctorBlock(const MemberTexts& texts, QWidget* parent);
    void buildStamp(QVBoxLayout* column, QWidget* parent);
    QLineEdit* addLine(QList<QWidget*>& fields, const QString& label, const QString& text, QWidget* parent);
    void refreshPhoto();
    void refreshStamp();
    // Picks an image and stores it; `done` takes the stored file id.
    void choosePhotoSource();
    QCoro::Task<> takePhoto();
    QCoro::Task<> pickAndUpload(bool photo);
    QCoro::Task<> upload(QByteArray bytes, QString name, bool photo);
    QCoro::Task<> sendResetLink();

    MemberAccessSection& m_section;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_cpf = nullptr;
    QLineEdit* m_birth = nullptr;
    QLineEdit* m_admission = nullptr;
    QLineEdit* m_displayName = nullptr;
    QLineEdit* m_council = nullptr;
    QLineEdit* m_rqe = nullptr;
    QLineEdit* m_password = nullptr;
    QString m_specialty;
    ContactAvatar* m_avatar = nullptr;
    QPushButton* m_photoButton = nullptr;
    BusySpinner* m_photoSpinner = nullptr;
    bool m_photoBusy = false;
    bool m_stampBusy = false;
    QWidget* m_passwordField = nullptr;
    QWidget* m_ownerReset = nullptr;
    QLabel* m_ownerNote = nullptr;
    QPushButton* m_resetButton = nullptr;
    BusySpinner* m_resetSpinner = nullptr;
    // A link asked again after a lost answer goes under its first key: one e-mail.
    RetriedWrite<QString> m_resetLinks;
    AddressFields* m_address = nullptr;
    AppSelectField* m_status = nullptr;
    AppSwitch* m_doctor = nullptr;
    QWidget* m_doctorBlock = nullptr;
    CboField* m_cbo = nullptr;
    SpecialtiesEditor* m_specialties = nullptr;
    StampField* m_stamp = nullptr;
    std::unique_ptr<RichTextController> m_stampController;
    MemberCertificateBlock* m_certificate = nullptr;
    QList<FormFieldGrid*> m_grids;
};

} // namespace oravela
