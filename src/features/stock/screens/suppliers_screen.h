#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <exception>
#include <optional>

class QLabel;
class QLineEdit;

namespace oravela {

class AppIconButton;
class DataCardList;
class PageScaffold;

// The clinic's suppliers at "/estoque/fornecedores": search, create, edit, delete, and a supplier's
// purchases and attachments. `supplier` opens that supplier's details once, after the first load.
class SuppliersScreen : public QWidget
{
    Q_OBJECT

public:
    explicit SuppliersScreen(std::optional<QString> supplier = std::nullopt, QWidget* parent = nullptr);

    void load();
    const LoadState<JsonList>& state() const { return m_state; }
    // The suppliers the search lets through, in the service's order.
    JsonList filtered() const;
    DataCardList* cards() const { return m_cards; }

    void openForm(const std::optional<QJsonObject>& supplier);
    void openDetails(const QJsonObject& supplier);
    void remove(const QJsonObject& supplier);

Q_SIGNALS:
    void navigationRequested(const QString& path);

private:
    QWidget* buildHeader();
    void rebuildActions(int total);
    QWidget* buildBody();
    void loaded(std::exception_ptr error);
    void redraw();
    void goBack();
    void openInitialSupplier();

    std::optional<QString> m_initialSupplier;
    bool m_firstLoadDone = false;
    LoadState<JsonList> m_state;
    PageScaffold* m_scaffold = nullptr;
    int m_shownTotal = -1;
    AppIconButton* m_refresh = nullptr;
    QLineEdit* m_search = nullptr;
    DataCardList* m_cards = nullptr;
    QLabel* m_noMatch = nullptr;
    // Suppliers whose removal is being asked or travels: a second press for one sends nothing.
    QSet<QString> m_removing;
};

} // namespace oravela
