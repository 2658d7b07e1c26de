#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>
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
    // Set once a creation's answer was lost: the connector may exist.
    std::shared_ptr<const bool> answerLost() const;

private:
    void create();
    static QCoro::Task<> makeConnector(QPointer<NewConnectorDialog> self, QString name);

    QLineEdit* m_name;
    SaveAction* m_save;
    CreatedConnector m_created;
};

// The connector made, or nullopt when the dialog was left. `lost`, when given, is set when it was left after
// a creation whose answer was lost.
QCoro::Task<std::optional<CreatedConnector>> showNewConnectorDialog(
    QWidget* context, std::shared_ptr<bool> lost = nullptr);

} // namespace oravela
