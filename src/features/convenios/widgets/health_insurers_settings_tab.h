#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/data/record_card_content.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QStackedWidget;

namespace oravela {

class DataCardList;
class HealthInsurerPricesView;
class PageScaffold;

// The settings tab "Convênios": the clinic's insurers (ANS operators, other payers, discount cards), each
// switched on or off, edited, deleted, or opened on its price table, which then fills the whole tab.
class HealthInsurersSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit HealthInsurersSettingsTab(QWidget* parent = nullptr);
    ~HealthInsurersSettingsTab() override;

    void load();
    const LoadState<JsonList>& state() const { return m_state; }
    DataCardList* cards() const { return m_cards; }
    // The price table open now, or null while the list is shown.
    HealthInsurerPricesView* pricesView() const { return m_prices; }
    RecordCardContent cardContent();

    void openForm(const std::optional<QJsonObject>& insurer);
    void openPrices(const QJsonObject& insurer);
    void toggleActive(const QJsonObject& insurer);
    void deleteInsurer(const QJsonObject& insurer);

private:
    QWidget* buildList();
    void redraw();
    void closePrices();
    bool canWrite() const;
    bool canDelete() const;

    LoadState<JsonList> m_state;
    QString m_error;
    QStackedWidget* m_stack = nullptr;
    PageScaffold* m_scaffold = nullptr;
    DataCardList* m_cards = nullptr;
    QPointer<HealthInsurerPricesView> m_prices;
    std::optional<bool> m_shownWrite;
    int m_shownTotal = -1;
    // The insurers whose activation is on its way: a second press (a double click) sends nothing more.
    QSet<QString> m_toggling;
    // The insurers whose deletion is asked or on its way.
    QSet<QString> m_deleting;
};

} // namespace oravela
