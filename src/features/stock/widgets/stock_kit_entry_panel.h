#pragma once

#include <QFrame>
#include <QJsonObject>
#include <QJsonValue>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppSegmentedBar;
class StockMovementState;

// The part of the movement dialog that an entry of whole kits adds under the stock and place: how the kits
// were made, the lot each component is taken from when they are assembled, and, when they were bought,
// what came inside them (lot, expiry and unit value per component, rows added or removed for this entry
// only) with the kit's own lot and expiry.
class StockKitEntryPanel : public QWidget
{
    Q_OBJECT

public:
    StockKitEntryPanel(StockMovementState& state, QWidget* parent = nullptr);

    // The composition and its lots arrived: the lot selects and purchase rows are built again.
    void rebuild();
    // Shows the parts the state's choices call for.
    void redraw();
    // The dialog's assembly preview, under the source choice and over the lot choices.
    void placeAssembly(QWidget* heading, QWidget* preview);

Q_SIGNALS:
    // A choice or text changed what the dialog shows or sends.
    void changed();

private:
    void rebuildLots();
    void rebuildRows();
    QWidget* buildRow(const QJsonObject& component, const QJsonValue& quantity);
    void addComponents();

    StockMovementState& m_state;
    QLabel* m_sourceCaption = nullptr;
    AppSegmentedBar* m_source = nullptr;
    QWidget* m_lots = nullptr;
    QVBoxLayout* m_lotsColumn = nullptr;
    QFrame* m_purchase = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    QPushButton* m_add = nullptr;
    bool m_loadingItems = false;
};

} // namespace oravela
