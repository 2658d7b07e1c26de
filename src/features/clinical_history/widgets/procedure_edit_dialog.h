#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class MedicalRecordState;
class SaveAction;

// "Editar procedimento": the dose, additional procedures, observations and consumed supplies of a
// procedure record. Supplies keep everything the service told of them (lot, expiry, kit components);
// only their quantities change. The dialog closes once the service took the correction.
class ProcedureEditDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("procedure_edit");

    ProcedureEditDialog(
        QWidget* context, MedicalRecordState* state, QJsonObject entry, std::optional<JsonList> supplies);

    // Loads the record's execution details, then opens the dialog (without supplies when they failed). Left
    // after a correction whose answer was lost, the page reads the record again.
    static QCoro::Task<> start(QWidget* context, MedicalRecordState* state, QJsonObject entry);

private:
    struct SupplyRow
    {
        QJsonObject supply;
        QLineEdit* quantity = nullptr;
        QWidget* remove = nullptr;
        QWidget* row = nullptr;
    };

    void buildSupplies();
    void addSupplyRow(const QJsonObject& supply);
    void chainSupplyTabs();
    QCoro::Task<> pickSupply();
    void save();

    QPointer<MedicalRecordState> m_state;
    QJsonObject m_entry;
    bool m_suppliesLoaded;
    QList<SupplyRow> m_supplies;
    QLineEdit* m_dosage;
    QLineEdit* m_unit;
    QLineEdit* m_additional;
    QPlainTextEdit* m_observations;
    QVBoxLayout* m_supplyRows = nullptr;
    QWidget* m_suppliesBox = nullptr;
    QPushButton* m_addSupply = nullptr;
    QPushButton* m_saveButton;
    SaveAction* m_saveAction;
};

} // namespace oravela
