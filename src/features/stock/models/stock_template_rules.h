#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace oravela {

// A template's two card lines: its supplies, and the categories that use it.
QString stockTemplateSubtitle(const QJsonObject& stockTemplate);
// A copy to create anew: no id, " (cópia)" after the name, no categories.
QJsonObject duplicatedStockTemplate(const QJsonObject& stockTemplate);
// 2 → "2", 0.5 → "0,5": the shortest decimal form with a comma.
QString stockTemplateQuantityText(const QJsonValue& quantity);
// What the save sends: the trimmed name, each supply's id and quantity, the categories in the order chosen.
QJsonObject stockTemplateBody(const QString& name, const JsonList& items, const QStringList& categoryIds);
// "Modelo salvo." and, when the service changed activities, how many.
QString stockTemplateSavedText(qint64 affectedProcedures);
// The chips of the procedure categories: each top category, then its children as "Parent › Child".
struct StockTemplateCategoryChip
{
    QString id;
    QString label;
};
QList<StockTemplateCategoryChip> stockTemplateCategoryChips(const JsonList& categories);
// The supplies a picker answer stands for, named by the stock list ("Item" when it is not there).
struct StockTemplatePick
{
    QString itemId;
    double quantity = 0;
};
JsonList stockTemplateItemsOf(const QList<StockTemplatePick>& picks, const JsonList& stockItems);

} // namespace oravela
