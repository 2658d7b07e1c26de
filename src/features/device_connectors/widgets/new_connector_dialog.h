#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;

namespace oravela {

class SaveAction;

// The connector made: where it was said to be installed (trimmed) and its activation code.
struct CreatedConnector
{
    QString name;
    QString code;
};

// "Novo conector": where it will be installed. Checked here and kept open until the service made it.
class NewConnectorDialog : public AppFormDialog
{
    Q_OBJECT

public:
    explicit NewConnectorDialog(QWidget* context);

    QLineEdit* nameField() const { return m_name; }
    const CreatedConnector& created() const { return m_created; }

private:
    void create();
    static QCoro::Task<> makeConnector(QPointer<NewConnectorDialog> self, QString name);

    QLineEdit* m_name;
    SaveAction* m_save;
    CreatedConnector m_created;
};

// The connector made, or nullopt when the dialog was left.
QCoro::Task<std::optional<CreatedConnector>> showNewConnectorDialog(QWidget* context);

} // namespace oravela
