#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>

namespace oravela {

// The three kinds of plan line.
inline const QString planServiceMode = QStringLiteral("service");
inline const QString planCategoryMode = QStringLiteral("category");
inline const QString planStockMode = QStringLiteral("stock");

// One line of a plan's composition as the editor holds it: a service (a procedure, or a text it came with),
// a procedure category, or a stock product. The three texts are what the line's fields show.
struct PlanCompositionItem
{
    // Unique within one editor and never reused: protocol entries point at their line through it.
    int localId = 0;
    QString mode = planServiceMode;
    std::optional<QString> serviceCategoryId {};
    std::optional<QString> serviceSubcategoryId {};
    std::optional<QString> procedureId {};
    // The text a loaded service line came with (trimmed, never empty).
    std::optional<QString> description {};
    std::optional<QString> categoryId {};
    std::optional<QString> subcategoryId {};
    std::optional<QString> stockCategory {};
    std::optional<QString> stockItemId {};
    // The materials of one session edited for this patient; none: the procedure's registered composition.
    std::optional<JsonList> supplies {};
    QString quantityText = QStringLiteral("1");
    QString frequency = QStringLiteral("single");
    // Money text ("R$ 320,00").
    QString unitPriceText {};
    // Minutes per session, digits.
    QString durationText {};

    // The quantity text as a whole number above 0; 1 otherwise (empty and "0" count as one).
    int quantity() const;
    // The unit value in exact cents; 0 when the text holds no amount.
    qint64 unitPriceCents() const;
    // The same line under another id; the service text is not copied (a copy must name its own service).
    PlanCompositionItem copy(int newLocalId) const;
};

// Whether the line points at something: a stock product, a category, or a procedure (else a text). Only such
// lines are saved, numbered and placed in the protocol.
bool planItemHasReference(const PlanCompositionItem& item);

// The trimmed duration text as minutes above 0; none when blank, not a whole number or not above 0.
std::optional<int> planItemMinutes(const PlanCompositionItem& item);

} // namespace oravela
