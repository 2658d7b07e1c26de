#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "features/access/models/permission_catalog.h"

#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;

namespace oravela {

class AppSwitch;
class PermissionTreeEditor;
class ProfileGroupLists;
class SaveAction;

// What the form hands its host to send: the result map ("name", "permissions", "permissions_meta",
// "all_units", "dashboard_layout") and the profile's stored keys put through the same reading and saving
// rules, to tell what the edit really changed.
struct AccessProfileSubmission
{
    QJsonObject result;
    QStringList storedPermissions;
};
// Sends a submission; a failure (or SaveCancelled) keeps the form open as it was.
using AccessProfileSave = std::function<QCoro::Task<>(AccessProfileSubmission submission, QPointer<QWidget> form)>;

struct AccessProfileFormInputs
{
    PermissionCatalog catalog;
    // The profile to edit; none to create one.
    std::optional<QJsonObject> profile;
    AccessProfileSave save;
};

// Creates or edits an access profile: its name, whether its members see every unit, its permissions (the
// tree editor, or the flat group lists of an older catalogue) and optionally the dashboard cards its
// members first see. It closes only once its host's save succeeded.
class AccessProfileFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("access_profile_form");

    AccessProfileFormDialog(QWidget* context, AccessProfileFormInputs inputs);
    ~AccessProfileFormDialog() override;

    bool isEditing() const { return m_profile.has_value(); }
    // The result as it would be sent now; none (with the reason shown) when the form refuses it.
    std::optional<QJsonObject> result();
    PermissionTreeEditor* editor() const { return m_editor; }
    ProfileGroupLists* groupLists() const { return m_groups; }
    std::shared_ptr<const bool> answerLost() const;

private:
    void addNameAndUnits();
    void addPermissions();
    void addDefaultPanel();
    QStringList storedPermissions() const;
    void submit();

    PermissionCatalog m_catalog;
    std::optional<QJsonObject> m_profile;
    AccessProfileSave m_save;
    bool m_hasDefaultPanel = false;
    QStringList m_panelHidden;
    QJsonValue m_panelOrder;
    QLineEdit* m_name = nullptr;
    AppSwitch* m_allUnits = nullptr;
    PermissionTreeEditor* m_editor = nullptr;
    ProfileGroupLists* m_groups = nullptr;
    QPushButton* m_saveButton = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// Opens the form; saved once the host's save succeeded, unconfirmed when it was left after a lost answer.
QCoro::Task<FormDialogEnd> showAccessProfileFormDialog(QWidget* context, AccessProfileFormInputs inputs);

} // namespace oravela
