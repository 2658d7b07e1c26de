#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>

#include <optional>

class QVBoxLayout;

namespace oravela {

// Every user of one clinic with their role and presence, and "Entrar" to open a support session as one of
// them; the dialog closes before the entered user's home opens.
class TenantUsersDialog : public AppFormDialog
{
    Q_OBJECT

public:
    TenantUsersDialog(QWidget* context, QJsonObject tenant);

    void load();
    const QString& enteringId() const { return m_entering; }

private:
    void redraw();
    QWidget* userRow(const QJsonObject& user);
    void enter(const QJsonObject& user);

    QJsonObject m_tenant;
    std::optional<JsonList> m_users;
    bool m_loading = true;
    QString m_error;
    QString m_entering;
    int m_ticket = 0;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column = nullptr;
};

// Opens the dialog without waiting for it.
void showTenantUsersDialog(QWidget* context, const QJsonObject& tenant);

} // namespace oravela
