#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// A purchase row's second line: its date and "NF <number>".
QString supplierPurchaseSubtitle(const QJsonObject& purchase);
// The body of a purchase save; `invoice_number` null when none was typed.
QJsonObject supplierPurchaseBody(const QString& description, qint64 amountCents, QDate date, const QString& invoice);

// An attachment row's second line: when it was added (clinic time) and whether it is an upload or an address.
QString supplierAttachmentSubtitle(const QJsonObject& attachment, const ClinicClock& clock);
bool isImageAttachment(const QJsonObject& attachment);
// Where an attachment lives: an uploaded file (asked for a download address each time) wins over an address.
std::optional<QString> attachmentStoredFileId(const QJsonObject& attachment);

// An address an attachment may point to: http or https with a host.
bool isAttachmentWebAddress(const QString& text);

// Stock items not in the supplier's catalogue whose name or technical name hold the search, accents folded.
JsonList catalogCandidates(const JsonList& items, const JsonList& catalog, const QString& search);

} // namespace oravela
