#pragma once

#include "core/json/json_read.h"
#include "features/stock/models/stock_kit_entry.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// What the movement dialog is opened with; the lists are read, never changed.
struct StockMovementInputs
{
    QJsonObject item;
    // Every lot of the item (a kit's assembled sets).
    JsonList lots;
    JsonList locations;
    JsonList physicalLocations;
    JsonList units;
    std::optional<QString> initialType = std::nullopt;
    // The dialog moves only this lot when set.
    std::optional<QJsonObject> lot = std::nullopt;
    std::optional<QString> initialLocationId = std::nullopt;
    std::optional<QString> initialPhysicalLocationId = std::nullopt;
    // Other clinics that may receive the item; empty when sending there is not possible.
    JsonList partnerClinics;
};

// The pseudo lot that stands for the part of the total no lot accounts for.
inline const QString stockUntrackedLotId = QStringLiteral("__fora_de_lote__");

// What the user has chosen and typed; the dialog's widgets write here.
struct StockMovementFields
{
    std::optional<QString> type;
    std::optional<QString> adjustDirection;
    std::optional<QString> returnDirection;
    std::optional<QString> lotId;
    std::optional<QString> locationId;
    std::optional<QString> physicalLocationId;
    std::optional<QString> destinationLocationId;
    std::optional<QString> destinationPhysicalLocationId;
    bool sendToClinic = false;
    std::optional<QString> destinationUnitId;
    std::optional<QString> patientId;
    QString quantity = QStringLiteral("1");
    QString batch;
    QString expiry;
    QString cost;
    QString supplier;
    QString brand;
    QString barcode;
    QString reason;
    QString notes;
};

// The result of pressing the submit button: a message that keeps the dialog open, or what to send.
struct StockMovementSubmission
{
    std::optional<QString> error;
    QJsonObject payload;
    // The payload is a sending to another clinic (no item id; the opener adds it).
    bool toClinic = false;
};

// A lot as every lot list names it: number (or "conjunto"/"sem lote"), quantity, and the expiry with
// " — vencido" once the clinic's day has passed it.
QString stockLotLabel(const QJsonObject& lot, bool isKit, QDate today);

// How many kits the components in stock allow (floor of stock / per kit on whole ten-thousandths), and
// the component that limits them; 0 and no name when no component counts.
struct StockKitAssemblyLimit
{
    qint64 kits = 0;
    std::optional<QString> limitingName;
};
StockKitAssemblyLimit stockKitAssemblyLimit(const JsonList& composition);
// A component's stock after assembling `kits` (thousandths of kits): what it has minus kits × per kit,
// exact to the thousandth of its unit.
qint64 stockComponentAfterAssembly(const QJsonObject& row, qint64 kits);

// The widget-free movement dialog: types offered, available quantities, lots and places, and the checks
// and payload of the submission. Quantities are thousandths.
class StockMovementState
{
public:
    explicit StockMovementState(StockMovementInputs inputs);

    const StockMovementInputs& inputs() const { return m_inputs; }
    StockMovementFields& fields() { return m_fields; }
    const StockMovementFields& fields() const { return m_fields; }

    void chooseType(const QString& type);
    // An exit, correction or transfer origin: a new stock clears place and lot, a new place the lot.
    void chooseOriginLocation(const std::optional<QString>& id);
    void chooseOriginPlace(const std::optional<QString>& id);
    // An entry: a new stock clears only the place.
    void chooseEntryLocation(const std::optional<QString>& id);
    void chooseDestinationLocation(const std::optional<QString>& id);
    // A scanned code: the lot with stock that carries it, with its stock and place; none when no lot has it.
    std::optional<QJsonObject> selectLotByBarcode(const QString& code);
    void setLocations(JsonList locations, JsonList places);

    bool hasFixedLot() const { return m_inputs.lot.has_value(); }
    bool isKit() const;
    qint64 currentQuantity() const;
    qint64 lotsTotal() const;
    qint64 untrackedQuantity() const;
    JsonList lotsWithStock() const;
    JsonList selectableLots() const;
    bool canFixUntracked() const;
    qint64 availableQuantity() const;
    bool isIncoming() const;
    bool isOutgoing() const;
    bool isAdjustment() const { return m_fields.type == u"adjustment"; }
    bool isTransfer() const { return m_fields.type == u"transfer"; }
    bool awaitingChoice() const;
    std::optional<qint64> projectedQuantity() const;
    QStringList availableTypes() const;
    bool canSendToClinic() const;
    QString unitName() const;
    // The typed quantity, 0 when empty or no quantity.
    qint64 quantity() const;
    // The submit button's state: off while a choice is owed or an outgoing amount passes what is there.
    bool canSubmit() const;
    // Whether the entry shows its lot and expiry fields: an item's entry, or a purchase of kits, without a fixed
    // lot.
    bool showsEntryLot() const;
    const JsonList& locations() const { return m_locations; }
    JsonList placesOf(const std::optional<QString>& stockId) const;
    // A chosen place as its select shows it: a place its stock does not offer counts as none.
    enum class MovementEnd { origin, destination };
    std::optional<QString> shownPlace(MovementEnd end) const;

    // A kit's composition: its entry waits until the composition has loaded; a failed load blocks it.
    enum class KitLoad { loading, loaded, failed };
    void startKitLoad() { m_kitLoad = KitLoad::loading; }
    void setKitComposition(std::optional<JsonList> composition);
    KitLoad kitLoad() const { return m_kitLoad; }
    const JsonList& kitComposition() const { return m_kitComposition; }
    bool isKitEntry() const { return isKit() && m_fields.type == u"in"; }
    bool kitMissingComposition() const;
    // How entering kits were made, their components' lots and a purchase's declared contents.
    StockKitEntry& kitEntry() { return m_kitEntry; }
    const StockKitEntry& kitEntry() const { return m_kitEntry; }

    StockMovementSubmission submit() const;

private:
    qint64 signedDelta() const;

    StockMovementInputs m_inputs;
    StockMovementFields m_fields;
    JsonList m_locations;
    JsonList m_places;
    KitLoad m_kitLoad = KitLoad::loading;
    JsonList m_kitComposition;
    StockKitEntry m_kitEntry;
};

// Human names of the movement types, in the order the type select offers them.
QString stockMovementChoiceLabel(const QString& type);

} // namespace oravela
