#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>

namespace oravela {

class DataCardList;
class StockQuickAddForm;

// The places of one stock and the old places without a stock: create, link, rename and delete (a place
// that holds items hands them to a place the user chooses first).
class StockPlacesDialog : public AppDialog
{
    Q_OBJECT

public:
    StockPlacesDialog(QWidget* context, QJsonObject stock, JsonList places);

    DataCardList* list() const { return m_list; }
    StockQuickAddForm* quickAdd() const { return m_quickAdd; }
    const JsonList& places() const { return m_places; }

    void refresh();
    void link(const QJsonObject& place);
    void rename(const QJsonObject& place);
    void remove(const QJsonObject& place);

private:
    void redraw();
    void deleteWith(const QString& placeId, std::optional<QString> mergeInto);
    void failed(const QString& prefix, std::exception_ptr error);

    QString m_stockId;
    JsonList m_places;
    StockQuickAddForm* m_quickAdd = nullptr;
    DataCardList* m_list = nullptr;
};

// Completes when the manager closes.
QCoro::Task<> showStockPlacesDialog(QWidget* context, QJsonObject stock, JsonList places);

} // namespace oravela
