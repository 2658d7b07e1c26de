#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

namespace oravela {

class DataTable;

// What the lots section of the item view draws: the lots with stock in the service's order, the ones a
// pending deletion holds, the default lot and whether the item hides its costs.
struct StockLotsSectionInputs
{
    JsonList lots;
    QSet<QString> frozen;
    std::optional<QString> defaultId;
    bool costsHidden = false;
};

// The lots with stock: a table from 600 px of its own width, one card per lot below that. An assembled
// kit's batches list the component lots they used. A frozen lot is faded and its actions are off.
class StockLotsSection : public QWidget
{
    Q_OBJECT

public:
    explicit StockLotsSection(StockLotsSectionInputs inputs, QWidget* parent = nullptr);

    DataTable* table() const { return m_table; }
    QWidget* cards() const { return m_cards; }
    bool isCompact() const { return m_compact; }

    static constexpr int compactBelow = 600;

Q_SIGNALS:
    // `key` is "move_lot", "edit_lot" or "default".
    void actionTriggered(const QJsonObject& lot, const QString& key);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildWide();
    QWidget* buildCards();
    QWidget* buildCard(const QJsonObject& lot);
    void showLayoutFor(int width);

    StockLotsSectionInputs m_inputs;
    DataTable* m_table = nullptr;
    QWidget* m_wide = nullptr;
    QWidget* m_cards = nullptr;
    bool m_compact = false;
};

} // namespace oravela
