#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/settings/models/unit_rules.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace oravela {

class SaveAction;
class AppSwitchRow;

struct UnitFormInputs
{
    // The unit to edit; none to create one.
    std::optional<QJsonObject> existing;
    // The clinic works with health insurers: the CNES is asked and sent.
    bool withCnes = false;
    // Active units of the account, for the "Ativa" switch.
    qsizetype activeUnits = 0;
};

// Creates a unit ("Nova unidade") or edits one ("Editar unidade": name, document, phone, CNES, default and
// active). The save runs inside the dialog, followed by a refresh of the session's units; the dialog closes
// only once both are done and stays open, with everything typed, when the service refuses.
class UnitFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the service's reply as a QJsonObject.
    static inline const QString dialogKey = QStringLiteral("unit_form");

    UnitFormDialog(QWidget* context, UnitFormInputs inputs);
    ~UnitFormDialog() override;

    bool isEditing() const { return m_inputs.existing.has_value(); }
    UnitFields typedFields() const;
    // Where the save leaves the service's reply (shared with the caller, which outlives the dialog).
    std::shared_ptr<QJsonObject> savedReply() const { return m_reply; }
    // Set once a save's answer was lost: the unit may be stored even if the dialog is then left.
    std::shared_ptr<const bool> answerLost() const;
    const UnitFlags& flags() const { return m_flags; }
    QLineEdit* cnesField() const { return m_cnes; }
    AppSwitchRow* defaultRow() const { return m_defaultRow; }
    AppSwitchRow* activeRow() const { return m_activeRow; }

private:
    QLineEdit* addTextField(const QString& label, const char* name, const QString& text);
    void addCnesField(const QString& text);
    void addSwitches();
    void showFlags();
    void save();

    UnitFormInputs m_inputs;
    UnitFlags m_flags;
    std::shared_ptr<QJsonObject> m_reply = std::make_shared<QJsonObject>();
    QLineEdit* m_name = nullptr;
    QLineEdit* m_document = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_cnes = nullptr;
    AppSwitchRow* m_defaultRow = nullptr;
    AppSwitchRow* m_activeRow = nullptr;
    QPushButton* m_saveButton = nullptr;
    SaveAction* m_saveAction = nullptr;
};

// How the unit form was left: the service's reply once the unit was saved and the session's units read; else
// `mayBeStored` when the unit may be at the service all the same (an answer lost, or the units' refresh failed),
// for the opener to read its list again without telling anything saved.
struct UnitFormEnd
{
    std::optional<QJsonObject> reply;
    bool mayBeStored = false;
};

// Shows the dialog without blocking.
QCoro::Task<UnitFormEnd> showUnitFormDialog(QWidget* context, UnitFormInputs inputs);
// Runs a unit dialog that works by itself and says how it was left, from the reply it fills and its lost flag.
QCoro::Task<UnitFormEnd> runUnitDialog(
    AppDialog* dialog, QString answerKey, std::shared_ptr<const QJsonObject> reply, std::shared_ptr<const bool> lost);

} // namespace oravela
