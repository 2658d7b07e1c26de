#pragma once

#include <QWidget>

#include <memory>

class QAbstractButton;

namespace oravela {

class BoardView;
class CountBadge;
class CrmFunnelActions;
class CrmFunnelState;
class CrmLeadCardPainter;
class PageHeader;
class PageScaffold;
struct BoardColumnData;

// The clinic's lead funnel: one column per CRM stage with its leads as cards, dragged to another stage to
// move them, acted on from their cards, and created straight into a stage.
class CrmFunnelScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CrmFunnelScreen(QWidget* parent = nullptr);
    ~CrmFunnelScreen() override;

    CrmFunnelState& state() const { return *m_state; }
    BoardView* board() const { return m_board; }

Q_SIGNALS:
    void navigationRequested(const QString& path);

private:
    void build();
    QWidget* buildHeader();
    void redraw();
    QWidget* columnHeader(const BoardColumnData& column);
    void activate(const QJsonObject& card, const QString& columnId, const QString& part);
    void openMenu(const QJsonObject& card, const QString& columnId);
    void restoreDefaultStages();

    CrmFunnelState* m_state;
    CrmFunnelActions* m_actions;
    std::shared_ptr<CrmLeadCardPainter> m_painter;
    PageScaffold* m_scaffold = nullptr;
    PageHeader* m_header = nullptr;
    CountBadge* m_count = nullptr;
    QAbstractButton* m_refresh = nullptr;
    QAbstractButton* m_emptyRefresh = nullptr;
    BoardView* m_board = nullptr;
    // A restore of the default stages is on its way: a second one is not offered until it answers.
    bool m_restoring = false;
};

} // namespace oravela
