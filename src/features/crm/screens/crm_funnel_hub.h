#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;

namespace oravela {

class AppTabChipBar;
class CrmCustomFunnelBoard;

// The page of a funnel route: the clinic's built-in funnel of a kind ("lead" or "patient") beside its own
// funnels of that kind, chosen from chips (or, past six funnels, from a grid of tiles), and "Novo funil".
// The built-in funnel is the page given; each other funnel gets a board of its own.
class CrmFunnelHub : public QWidget
{
    Q_OBJECT

public:
    // `makeMainBoard` makes the main funnel's board in the parent it is shown in.
    CrmFunnelHub(
        const QString& kind, const std::function<QWidget*(QWidget* parent)>& makeMainBoard, QWidget* parent = nullptr);
    ~CrmFunnelHub() override;

    const QString& kind() const { return m_kind; }
    JsonList funnels() const { return m_funnels.value().value_or(JsonList()); }
    const std::optional<QString>& selectedId() const { return m_selected; }
    bool usesGrid() const;
    QWidget* mainBoard() const { return m_main; }
    // The board of the chosen funnel; none while the built-in one shows.
    CrmCustomFunnelBoard* customBoard() const { return m_custom; }
    void load();
    void select(const std::optional<QString>& funnelId);

Q_SIGNALS:
    void navigationRequested(const QString& path);
    void loaded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void redraw();
    void redrawChips();
    void redrawGrid();
    void showBoard();
    void dropCustomBoard();
    int gridWidth() const;
    std::optional<QJsonObject> selectedFunnel() const;
    QCoro::Task<> create();

    QString m_kind;
    LoadState<JsonList> m_funnels;
    std::optional<QString> m_selected;
    bool m_mainOpened = false;
    QWidget* m_main = nullptr;
    QPointer<CrmCustomFunnelBoard> m_custom;
    QWidget* m_chipRow = nullptr;
    AppTabChipBar* m_chips = nullptr;
    QWidget* m_backRow = nullptr;
    QStackedWidget* m_body = nullptr;
    QScrollArea* m_grid = nullptr;
    QLabel* m_gridTitle = nullptr;
    QGridLayout* m_tiles = nullptr;
    int m_tileColumns = 0;
};

} // namespace oravela
