#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/access/models/permission_catalog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace oravela {

class AppFieldFrame;
class AppSelectField;
class AppSwitch;
class BusyButtonIcon;
class LookupFill;
class PermissionTreeEditor;
class SaveAction;

struct AddMemberInputs
{
    // The clinic's units ({id, name}).
    JsonList units;
    // The lookup of a typed e-mail ({is_member, exists, has_account, user}).
    std::function<QCoro::Task<QJsonObject>(QString email)> lookupMember;
    // None when the catalogue could not be loaded.
    std::optional<QJsonObject> permissionsCatalog;
    JsonList profiles;
    // Sends the result; a failure keeps the dialog open with everything typed.
    std::function<QCoro::Task<>(QJsonObject result)> save;
    // The content of "Gerenciar perfis de acesso", opened over the dialog.
    std::function<QWidget*(QWidget* parent)> manageProfiles;
};

// Adds a person to the team in two steps: the e-mail, looked up first (an existing account is invited, anyone
// else is created with a generated password), then the name, the access (administrator or a profile), the
// units and, with a permission tree, the member's own permissions starting from the chosen profile. Closes
// with the result it sent, once the service took it.
class AddMemberDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("add_member");
    enum class Step { email, details };
    enum class Mode { none, invite, create };

    AddMemberDialog(QWidget* context, AddMemberInputs inputs);
    ~AddMemberDialog() override;

    Step step() const { return m_step; }
    Mode mode() const { return m_mode; }
    bool isBusy() const { return m_busy; }
    // The map that would be sent now.
    QJsonObject result() const;
    std::shared_ptr<const bool> answerLost() const;
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* passwordField() const { return m_password; }
    AppSelectField* accessField() const { return m_access; }
    PermissionTreeEditor* editor() const { return m_editor; }

private:
    void buildEmailStep();
    void buildDetails();
    void buildPassword();
    void buildAccess();
    void buildUnits();
    void buildPermissions();
    QCoro::Task<> lookUp();
    void setBusy(bool busy);
    void showStep();
    // On wide windows the name, the password (when shown) and the profile pair up, two to a row.
    void layOutFieldPairs();
    void backToEmail();
    void newPassword();
    void chooseAccess(const QString& option);
    void refreshAccessHelp();
    void rebuildEditor();
    void refreshUnits();
    void manageProfiles();
    bool mayAssign() const;
    void submit();

    AddMemberInputs m_inputs;
    PermissionCatalog m_catalog;
    Step m_step = Step::email;
    Mode m_mode = Mode::none;
    bool m_busy = false;
    QString m_option;
    bool m_allUnits = true;
    QStringList m_unitIds;
    QStringList m_permissions;
    QJsonObject m_meta;
    QStringList m_seed;

    QLineEdit* m_email = nullptr;
    AppFieldFrame* m_emailFrame = nullptr;
    QWidget* m_details = nullptr;
    QLineEdit* m_shownEmail = nullptr;
    QLabel* m_note = nullptr;
    QLineEdit* m_name = nullptr;
    QWidget* m_nameFrame = nullptr;
    QGridLayout* m_pairs = nullptr;
    bool m_paired = false;
    LookupFill* m_fill = nullptr;
    QWidget* m_passwordFrame = nullptr;
    QLineEdit* m_password = nullptr;
    // The last password the dialog made, told apart from one the user typed.
    QString m_generatedPassword;
    AppSelectField* m_access = nullptr;
    QLabel* m_warning = nullptr;
    AppSwitch* m_allUnitsSwitch = nullptr;
    QWidget* m_unitBox = nullptr;
    QVBoxLayout* m_unitRows = nullptr;
    QWidget* m_permissionsBlock = nullptr;
    QLabel* m_permissionsNote = nullptr;
    QVBoxLayout* m_editorSlot = nullptr;
    PermissionTreeEditor* m_editor = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_submit = nullptr;
    BusyButtonIcon* m_submitBusy = nullptr;
    SaveAction* m_saveAction = nullptr;
    // The e-mail of the last invitation sent: another one is another person, never a retry of it.
    QString m_sentEmail;
};

// How the dialog ended: the result it sent once the service took it, none when it was closed otherwise;
// `unconfirmed` when it was left after an invitation whose answer was lost, which may be stored.
struct AddMemberEnd
{
    std::optional<QJsonObject> sent;
    bool unconfirmed = false;
};

// Opens the dialog.
QCoro::Task<AddMemberEnd> showAddMemberDialog(QWidget* context, AddMemberInputs inputs);

} // namespace oravela
