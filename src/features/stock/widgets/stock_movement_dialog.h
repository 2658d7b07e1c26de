#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/stock/models/stock_movement_state.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace oravela {

class AppFieldFrame;
class AppSegmentedBar;
class AppSelectField;
class PatientPickerField;
class SaveAction;
class StockKitEntryPanel;
class SupplierAutocompleteField;

// Records one movement of one item or kit (or sends it to another clinic). The checks are the state's;
// the send is the opener's, run through SaveAction so that the dialog closes only once it succeeded and
// a refusal keeps every field as typed.
class StockMovementDialog : public AppFormDialog
{
    Q_OBJECT

public:
    using Send = std::function<QCoro::Task<>(StockMovementSubmission)>;

    StockMovementDialog(QWidget* context, StockMovementInputs inputs, Send send);

    const StockMovementState& state() const { return m_state; }
    QPushButton* submitButton() const { return m_submit; }
    void submit();
    void scanLot();

private:
    void buildPanel();
    void buildChoices();
    QWidget* makeScanRow();
    AppSelectField* makeLocationSelect();
    AppSelectField* makePlaceSelect();
    AppSelectField* makeLotSelect();
    QLineEdit* makeQuantityEdit();
    void buildOrigin();
    void buildEntry();
    void buildTransfer();
    void buildKit();
    void buildCommon();
    QLineEdit* addLine(const QString& name, const QString& label, QString StockMovementFields::*field);
    void loadKitComposition();
    void redraw();
    void redrawPanel();
    void redrawSelects();
    void redrawKit();
    void redrawKitPreview();
    void redrawVisibility();
    void manageLocations();
    void pickExpiry();
    void buildKitScope();
    void handOver();

    StockMovementState m_state;
    Send m_send;
    // A kit moved as one of its components ("Um item do kit"), and the component chosen.
    bool m_componentScope = false;
    std::optional<QString> m_delegateId;
    QLabel* m_current = nullptr;
    QLabel* m_projected = nullptr;
    QLabel* m_projectedCaption = nullptr;
    QLabel* m_untracked = nullptr;
    QLabel* m_untrackedCaption = nullptr;
    AppSelectField* m_type = nullptr;
    AppSegmentedBar* m_adjust = nullptr;
    AppSegmentedBar* m_return = nullptr;
    QWidget* m_scanRow = nullptr;
    AppSelectField* m_location = nullptr;
    AppSelectField* m_place = nullptr;
    AppSelectField* m_lot = nullptr;
    QComboBox* m_entryLot = nullptr;
    AppFieldFrame* m_entryQuantityFrame = nullptr;
    QLineEdit* m_entryQuantity = nullptr;
    AppSelectField* m_entryLocation = nullptr;
    AppSelectField* m_entryPlace = nullptr;
    AppFieldFrame* m_entryLotFrame = nullptr;
    QLineEdit* m_expiry = nullptr;
    QWidget* m_expiryRow = nullptr;
    AppFieldFrame* m_costFrame = nullptr;
    QLineEdit* m_cost = nullptr;
    QWidget* m_barcodeRow = nullptr;
    QLineEdit* m_barcode = nullptr;
    QLineEdit* m_brand = nullptr;
    SupplierAutocompleteField* m_supplier = nullptr;
    QLabel* m_saleNote = nullptr;
    PatientPickerField* m_patient = nullptr;
    PatientPickerField* m_salePatient = nullptr;
    AppFieldFrame* m_quantityFrame = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_reason = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    // A transfer's cards: the origin's own stock, place, lot, quantity and scan, and the destination.
    QWidget* m_originCard = nullptr;
    AppSelectField* m_transferLocation = nullptr;
    AppSelectField* m_transferPlace = nullptr;
    AppSelectField* m_transferLot = nullptr;
    QLineEdit* m_transferQuantity = nullptr;
    QWidget* m_transferScanRow = nullptr;
    QWidget* m_destinationCard = nullptr;
    QWidget* m_destinationPlaces = nullptr;
    AppSegmentedBar* m_destinationKind = nullptr;
    AppSelectField* m_clinic = nullptr;
    AppSelectField* m_destination = nullptr;
    AppSelectField* m_destinationPlace = nullptr;
    QWidget* m_kitNoteRow = nullptr;
    QLabel* m_kitNoteIcon = nullptr;
    QLabel* m_kitNote = nullptr;
    QLabel* m_kitLimit = nullptr;
    QPushButton* m_kitRetry = nullptr;
    StockKitEntryPanel* m_kitEntry = nullptr;
    // The assembly preview: what each component has now and will have after the kits are put together.
    QWidget* m_kitPreview = nullptr;
    AppSegmentedBar* m_kitScope = nullptr;
    AppSelectField* m_kitComponent = nullptr;
    QPushButton* m_handOver = nullptr;
    QPushButton* m_submit = nullptr;
    SaveAction* m_save = nullptr;
};

// How the dialog ended: the movement taken by the service, or a kit handing over to one of its components.
struct StockMovementOutcome
{
    bool moved = false;
    std::optional<QJsonObject> component = std::nullopt;
    // The item's lots could not be read: no dialog was shown, so no movement rests on a list that is not there.
    bool notLoaded = false;
};

QCoro::Task<StockMovementOutcome> showStockMovementDialog(
    QWidget* context, StockMovementInputs inputs, StockMovementDialog::Send send);

} // namespace oravela
