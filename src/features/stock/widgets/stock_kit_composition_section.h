#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class StockKitComposition;

// The "Composição do Kit" box of the item form: a spinner while the composition loads, the reason and
// "Tentar novamente" when it failed, else one row per component (name, unit, quantity per kit, remove),
// the button that opens the stock picker and the estimated cost.
class StockKitCompositionSection : public QFrame
{
    Q_OBJECT

public:
    enum class Status { loading, failed, ready };

    StockKitCompositionSection(StockKitComposition& composition, QWidget* parent = nullptr);

    void setStatus(Status status, const QString& error = {});
    Status status() const { return m_status; }
    // Builds the rows again from the composition.
    void render();
    // The quantity field of a component's row, or null.
    QLineEdit* quantityField(const QString& itemId) const;
    // Whether costs may show ("Custo estimado").
    void setCostsShown(bool shown);

Q_SIGNALS:
    // A quantity was typed or a component removed.
    void edited();
    void pickRequested();
    void retryRequested();

private:
    void clear();
    void addRow(const QString& id);
    void addFooter();
    void refreshCost();
    void showNewParts();

    StockKitComposition& m_composition;
    Status m_status = Status::loading;
    QString m_error;
    bool m_costsShown = true;
    QVBoxLayout* m_body = nullptr;
    QLabel* m_cost = nullptr;
};

} // namespace oravela
