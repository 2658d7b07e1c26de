#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/stock/models/stock_item_form_model.h"
#include "features/stock/models/stock_kit_composition.h"
#include "features/stock/stock_settings.h"

#include <QDate>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace oravela {

class SupplierAutocompleteField;

class AppFieldFrame;
class AppImageUploadPicker;
class AppSegmentedBar;
class AppSelectField;
class SaveAction;
class StockAlternateNamesSection;
class StockItemSaver;
class StockKitCompositionSection;

// The stock item form (see showStockItemFormDialog): every field is built once and shown or hidden by the
// form's mode, the kit flag and the usage type; a kit form also edits its composition. The save goes
// through SaveAction: the form stays open with everything typed until the service saved it all.
class StockItemFormDialog : public AppFormDialog
{
    Q_OBJECT

public:
    StockItemFormDialog(QWidget* context, StockItemFormInputs inputs);
    ~StockItemFormDialog() override;

    const StockItemFormModel& model() const { return m_model; }
    const StockKitComposition& composition() const { return m_composition; }
    StockKitCompositionSection* compositionSection() const { return m_compositionSection; }
    // What the fields hold now.
    StockItemFormValues values() const;
    QString costMode() const { return m_costMode; }
    // Set once the service holds something of this form's saves, or may (a created item whose later step
    // failed, a lost answer): the page behind reads its list again even when the form is then left.
    std::shared_ptr<const bool> storedAny() const { return m_storedAny; }

private:
    void buildQuickActions();
    void buildHeader();
    void buildClassification();
    void buildUsageType();
    void buildQuantities();
    void buildKitSource();
    void buildLotRow();
    void buildMoney();
    void buildKitCost();
    void addManageEntry(AppSelectField* select, StockSettingsTab tab, const QString& label);
    void manageReferences(StockSettingsTab tab);
    void buildPlaceRow();
    void buildBarcode(QWidget* parent);
    void buildNotesAndNames();
    void buildActions();

    void refresh();
    void refreshChoices();
    void refreshInitialQuantity();
    void refreshBarcode();
    void refreshKitCost();
    void setCostMode(const QString& mode);
    void loadComposition();
    void pickComponents();
    QCoro::Task<std::optional<JsonList>> createComponentItem();
    void chooseExpiry();
    void scanBarcode();
    void runQuickAction(const QString& key);
    bool hasTypedInput() const;
    void save();
    QJsonObject payloadOf(const StockItemFormValues& now) const;
    void reportCreated(const QJsonObject& item);

    StockItemFormInputs m_inputs;
    StockItemFormModel m_model;
    StockKitComposition m_composition;
    StockItemFormValues m_start;
    // The edited item as the dialog opened.
    QJsonObject m_openedPayload;
    StockItemSaver* m_saver = nullptr;
    SaveAction* m_saveAction = nullptr;
    QString m_costMode = QStringLiteral("per_kit");
    QString m_usageType;
    QString m_kitSource;
    QString m_barcode;
    std::optional<QString> m_locationId;
    std::optional<QString> m_physicalLocationId;
    std::optional<QDate> m_expiryDate;
    bool m_compositionEdited = false;
    bool m_photoPicked = false;
    std::shared_ptr<bool> m_storedAny = std::make_shared<bool>(false);

    QWidget* m_quickActions = nullptr;
    AppImageUploadPicker* m_photo = nullptr;
    QLineEdit* m_name = nullptr;
    AppFieldFrame* m_nameFrame = nullptr;
    QLineEdit* m_technicalName = nullptr;
    QLineEdit* m_sku = nullptr;
    QLineEdit* m_brand = nullptr;
    SupplierAutocompleteField* m_supplier = nullptr;
    QWidget* m_suppliersButton = nullptr;
    AppSelectField* m_category = nullptr;
    AppSelectField* m_unit = nullptr;
    StockKitCompositionSection* m_compositionSection = nullptr;
    QWidget* m_usageBlock = nullptr;
    AppSegmentedBar* m_usageBar = nullptr;
    QLabel* m_usageCaption = nullptr;
    QWidget* m_quantityRow = nullptr;
    QLineEdit* m_minQuantity = nullptr;
    QLineEdit* m_maxQuantity = nullptr;
    QLineEdit* m_initialQuantity = nullptr;
    AppFieldFrame* m_initialFrame = nullptr;
    QWidget* m_kitSourceBlock = nullptr;
    AppSegmentedBar* m_kitSourceBar = nullptr;
    QWidget* m_lotRow = nullptr;
    QLineEdit* m_expiry = nullptr;
    QLineEdit* m_lotNumber = nullptr;
    QWidget* m_moneyRow = nullptr;
    QLineEdit* m_cost = nullptr;
    AppFieldFrame* m_costFrame = nullptr;
    QLineEdit* m_salePrice = nullptr;
    AppFieldFrame* m_salePriceFrame = nullptr;
    QWidget* m_kitCostBlock = nullptr;
    QRadioButton* m_perKit = nullptr;
    QRadioButton* m_perComponent = nullptr;
    QLineEdit* m_kitCost = nullptr;
    QLabel* m_kitCostComputed = nullptr;
    QWidget* m_placeRow = nullptr;
    AppSelectField* m_location = nullptr;
    AppSelectField* m_physicalLocation = nullptr;
    QWidget* m_barcodeBox = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    StockAlternateNamesSection* m_alternateNames = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_saveButton = nullptr;
};

} // namespace oravela
