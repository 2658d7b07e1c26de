#pragma once

#include "features/stock/models/stock_movement_state.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The submission of a movement dialog, read from its state: the first check that fails, in the order the
// user fills the form, or the payload of a movement or of a sending to another clinic.
class StockMovementSubmit
{
public:
    explicit StockMovementSubmit(const StockMovementState& state);

    StockMovementSubmission submit() const;

private:
    const StockMovementFields& fields() const { return m_state.fields(); }
    std::optional<QString> firstFailedCheck() const;
    std::optional<QString> quantityCheck() const;
    std::optional<QString> entryCheck() const;
    std::optional<QString> transferCheck() const;
    QJsonObject movementPayload() const;
    QJsonObject clinicPayload() const;
    void addEntryKeys(QJsonObject& payload) const;
    void addKitKeys(QJsonObject& payload) const;
    QString entryBatchText() const;
    qint64 signedDelta() const;

    const StockMovementState& m_state;
};

} // namespace oravela
