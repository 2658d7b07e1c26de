#pragma once

#include "core/widgets/data/record_card_content.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

// How every list of suppliers draws one: the name, the badges (on the page) and the contact line.
RecordCardContent supplierCardContent(bool withBadges, bool withEmail);
QList<RecordCardBadge> supplierCardBadges(const QJsonObject& supplier);

// How a supplier's removal ended: not asked for or refused (told there), done, or sent without an answer back
// (told as unconfirmed; the list should be read again).
enum class SupplierRemoval { kept, deleted, unconfirmed };

// Asks "Excluir fornecedor" (the question's text after the name: `consequence`; its "Excluir" in the error
// colour unless told) and deletes. A refusal is told here.
QCoro::Task<SupplierRemoval> deleteSupplierAsked(
    QWidget* context, QJsonObject supplier, QString consequence = QStringLiteral("?"), bool inErrorColour = true);

// deleteSupplierAsked for a list: a supplier whose removal is asked or travels (held in `removing`, which
// `owner` owns) is not asked again; `done` hears how the removal ended.
void deleteSupplierOnce(QWidget* owner, QSet<QString>& removing, const QJsonObject& supplier,
    std::function<void(SupplierRemoval)> done, QString consequence = QStringLiteral("?"), bool inErrorColour = true);

} // namespace oravela
