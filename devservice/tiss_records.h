#pragma once

#include "demo_store.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace oravela::dev {

// The insurer a record names, or none.
std::optional<QJsonObject> tissInsurer(const DemoStore& store, const QJsonValue& insurerId);
// An insurer's entry for one procedure (its price, TUSS code, guide type), or none.
std::optional<QJsonObject> tissPriceEntry(
    const DemoStore& store, const QJsonValue& insurerId, const QJsonValue& procedureId);
// The price entry as the client reads it (without the store's bookkeeping).
QJsonObject tissPublicPrice(QJsonObject entry);

// The TISS guide of an appointment billed to an insurer, as the service answers it: what reception typed, the
// status (a guide that is not in a batch, returned or cancelled is ready once its appointment was completed with
// nothing blocking), the value and TUSS code of the insurer's table and the issues. None for an appointment
// without an insurer, or of a discount card. The stored part is made at the first read.
std::optional<QJsonObject> tissGuideOf(DemoStore& store, const QJsonObject& appointment);
std::optional<QJsonObject> tissGuideById(DemoStore& store, const QString& guideId);
QJsonArray tissGuides(DemoStore& store);
bool tissGuideOpen(const QJsonObject& guide);

// A batch as the service answers it, with its counts and sums (and its guides, for one batch read).
QJsonObject tissBatchAnswer(DemoStore& store, const QJsonObject& batch, bool withGuides);

} // namespace oravela::dev
