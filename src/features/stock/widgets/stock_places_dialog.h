#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QJsonObject>
#include <QSet>

#include <functional>

namespace oravela {

class DataCardList;
class StockQuickAddForm;

// The places of one stock and, apart, the old places without a stock: create, link, rename, delete (a place
// that holds items hands them to a place the user chooses first) and list the supplies each holds.
class StockPlacesDialog : public AppDialog
{
    Q_OBJECT

public:
    StockPlacesDialog(QWidget* context, QJsonObject stock, JsonList places);

    // The stock's own places, and the old ones.
    DataCardList* list() const { return m_list; }
    DataCardList* oldList() const { return m_oldList; }
    StockQuickAddForm* quickAdd() const { return m_quickAdd; }
    const JsonList& places() const { return m_places; }

    void refresh();
    void link(const QJsonObject& place);
    void rename(const QJsonObject& place);
    void remove(const QJsonObject& place);
    // "Ver insumos deste local": the supplies kept at the place.
    void showItems(const QJsonObject& place);

private:
    DataCardList* placeList(bool old, QWidget* parent);
    void redraw();
    void deleteWith(const QString& placeId, std::optional<QString> mergeInto);
    void failed(const QString& prefix, std::exception_ptr error);
    // Awaits `write` with the place marked as on its way (callers send nothing more for it meanwhile), then
    // shows its effect at once through `applied` and reads the places again.
    void writeOnce(
        const QString& placeId, QCoro::Task<> write, const QString& failurePrefix, std::function<void()> applied);

    QString m_stockId;
    JsonList m_places;
    StockQuickAddForm* m_quickAdd = nullptr;
    DataCardList* m_list = nullptr;
    DataCardList* m_oldList = nullptr;
    QWidget* m_none = nullptr;
    QWidget* m_oldSection = nullptr;
    QSet<QString> m_writing;
    // Places whose supplies are being read: a second press waits for the first dialog.
    QSet<QString> m_listing;
    // Only the latest read of the places is shown: an earlier one may predate a change since made.
    int m_reads = 0;
};

// Completes when the manager closes.
QCoro::Task<> showStockPlacesDialog(QWidget* context, QJsonObject stock, JsonList places);

} // namespace oravela
