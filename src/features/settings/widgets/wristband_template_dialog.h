#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;

namespace oravela {

class SaveAction;

// Names a new wristband or label template and creates it: the dialog closes only once the service has it,
// and stays open with the name typed when it refuses.
class WristbandTemplateDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the service's reply as a QJsonObject.
    static inline const QString dialogKey = QStringLiteral("wristband_template");

    // `first`: the clinic has no wristband template yet, so this one becomes the default.
    // `thenEdit`: the template opens in the editor once created.
    WristbandTemplateDialog(QWidget* context, bool first, bool thenEdit);
    ~WristbandTemplateDialog() override;

    QLineEdit* nameField() const { return m_name; }
    std::shared_ptr<QJsonObject> savedReply() const { return m_reply; }
    // Set once a creation failed or its answer was lost: the service may hold the template after all.
    std::shared_ptr<bool> triedAndFailed() const { return m_failed; }

private:
    void create();

    bool m_first;
    std::shared_ptr<QJsonObject> m_reply = std::make_shared<QJsonObject>();
    std::shared_ptr<bool> m_failed = std::make_shared<bool>(false);
    QLineEdit* m_name = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// Shows the dialog; the service's reply once the template was created, nothing when cancelled, and an empty
// reply when cancelled after a creation that failed or went unanswered (the list is read again).
QCoro::Task<std::optional<QJsonObject>> showWristbandTemplateDialog(QWidget* context, bool first, bool thenEdit);

} // namespace oravela
