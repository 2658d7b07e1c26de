#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

namespace oravela {

class DataCardList;
class DataTable;
class FilterBar;
class InlinePriceCell;
class KeyedSerialQueue;
class PageScaffold;
class TissSearchField;

// What one insurer pays for each of the clinic's services, beside the private price: TUSS code, amount,
// authorization password and guide type. A cell is written as soon as it is committed (leaving the amount,
// any other choice right away), and one service's writes are sent one after another. On a view narrower than
// 600 px each service is a card whose values are edited from their links.
class HealthInsurerPricesView : public QWidget
{
    Q_OBJECT

public:
    HealthInsurerPricesView(QJsonObject insurer, std::function<void()> onBack, QWidget* parent = nullptr);
    ~HealthInsurerPricesView() override;

    void load();
    const LoadState<JsonList>& state() const { return m_state; }
    DataTable* table() const { return m_table; }
    DataCardList* cards() const { return m_cards; }
    bool isCompact() const;
    // The rows the search shows, in the service's order.
    JsonList visibleRows() const;

    // What a click on a row's cell does, by the cell's column key ("tuss", "price", "authorization",
    // "guide_type").
    void editCell(const QJsonObject& row, const QString& key, const QRect& cell);
    // The same from a card's link `key`.
    void editFromCard(const QJsonObject& row, const QString& key);
    // The editors open now (null when none is).
    InlinePriceCell* priceEditor() const;
    TissSearchField* tussEditor() const { return m_tussEditor; }
    void commitPrice(const QString& procedureId, const QString& typed);
    void save(const QString& procedureId, const QJsonObject& changes);
    void chooseGuideType(const QString& procedureId, const QString& type);
    void remove(const QJsonObject& row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void buildCards(QWidget* body);
    void editIn(QWidget* source, const QJsonObject& row, const QString& key, const QRect& cell);
    void showLayout(bool noMatch);
    // "Voltar": the saves still on their way are sent before the table goes.
    void leave();
    void stayAfterFailure();
    void setUpColumns(bool edit, bool money);
    void redraw();
    void refreshHeader(qint64 priced);
    void setPrice(const QString& procedureId, const QJsonValue& price);
    void settled(const QString& procedureId, const QString& key, int sequence);
    void rereadAfterLostAnswer(const QString& procedureId, const std::exception_ptr& failure);
    void openPriceEditor(const QJsonObject& row);
    // Where the price field of `procedureId` goes now, over its cell or its card's link.
    std::function<QRect()> priceFieldPlace(const QString& procedureId) const;
    void openTussEditor(const QJsonObject& row, const QRect& cell);
    void openGuideMenu(const QJsonObject& row, const QRect& cell);
    QRect overCell(const QRect& cell, int minimumWidth) const;
    // The value the row last asked for under `key` (its stored one when nothing is on its way).
    QJsonValue lastAsked(const QJsonObject& row, const QString& key) const;
    bool canEdit() const;
    bool showMoney() const;

    QJsonObject m_insurer;
    std::function<void()> m_onBack;
    LoadState<JsonList> m_state;
    QString m_error;
    QString m_search;
    PageScaffold* m_scaffold = nullptr;
    QAbstractButton* m_back = nullptr;
    bool m_leaving = false;
    FilterBar* m_filter = nullptr;
    DataTable* m_table = nullptr;
    DataCardList* m_cards = nullptr;
    // Where the cell being edited is drawn: the table's rows or the cards'.
    QWidget* m_cellSource = nullptr;
    QLabel* m_noMatch = nullptr;
    KeyedSerialQueue* m_queue = nullptr;
    // Per service and key, the value of the newest save on its way, with that save's number.
    QHash<QString, std::pair<int, QJsonValue>> m_asked;
    int m_sequence = 0;
    // The services whose removal is asked or on its way: a second press meanwhile does nothing.
    QSet<QString> m_removing;
    QPointer<InlinePriceCell> m_priceEditor;
    QPointer<TissSearchField> m_tussEditor;
    std::optional<qint64> m_shownPriced;
    std::optional<bool> m_shownEdit;
    std::optional<std::pair<bool, bool>> m_shownColumns;
};

} // namespace oravela
