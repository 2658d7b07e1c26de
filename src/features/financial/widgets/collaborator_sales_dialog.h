#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

struct CollaboratorSalesInputs
{
    JsonList collaborators;
    QString periodLabel;
    QString previousLabel;
    // The collaborator shown first and open.
    std::optional<QString> focus = std::nullopt;
};

// "Vendas por colaborador": each collaborator's sales of the period against the previous one, cost and
// margin, and the sales themselves. It only shows what it is given.
class CollaboratorSalesDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static constexpr auto dialogKey = "collaboratorSalesDialog";

    CollaboratorSalesDialog(QWidget* context, const CollaboratorSalesInputs& inputs);

private:
    QWidget* buildTile(const QJsonObject& collaborator, bool open);

    // Below 480 the sale rows carry their day in their second line instead of a column of its own.
    bool m_narrow = false;
};

// The tiles' order: the focused collaborator's records first, then the rest as received.
JsonList collaboratorSalesOrder(const JsonList& collaborators, const std::optional<QString>& focus);

QCoro::Task<void> showCollaboratorSalesDialog(QWidget* context, CollaboratorSalesInputs inputs);

} // namespace oravela
