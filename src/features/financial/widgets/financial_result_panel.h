#pragma once

#include "features/financial/models/analytics_period.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace oravela {

class ResultPanelToolbar;

// The switches of the cards; none of them reloads anything.
struct ResultPanelSwitches
{
    // Unset until the first reply with lines: then the money lines.
    std::optional<QSet<QString>> visibleSeries;
    QSet<QString> hiddenAppointmentSeries;
    bool previousLine = false;
    bool collaboratorsByValue = true;
    bool servicesByValue = false;
    bool expenseSubcategories = false;
};

// The financial page's dashboard: how the clinic did in a period, in key figures and thirteen charts, each
// section on the panel's period or one of its own. Sections that share their days are asked for in one
// request; a reply for a section whose period changed since it was asked for is dropped. Nothing survives
// the panel: it starts again from the clinic's current month every time it is made.
class FinancialResultPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialResultPanel(QWidget* parent = nullptr);
    ~FinancialResultPanel() override;

    AnalyticsPeriod globalPeriod() const { return m_global; }
    AnalyticsPeriod periodOf(const QString& section) const;
    bool isLoading(const QString& section) const;
    bool isBusy() const { return !m_loading.isEmpty(); }
    QJsonObject section(const QString& key) const { return m_data.value(key); }
    std::optional<QString> errorText() const { return m_error; }
    bool isExporting() const { return m_exporting; }
    ResultPanelSwitches& switches() { return m_switches; }
    ResultPanelToolbar* toolbar() const { return m_toolbar; }
    // The card of a chart block, while it is drawn.
    QWidget* card(const QString& blockId) const;

    void changeGlobal(const AnalyticsPeriod& period);
    void changeSection(const QString& section, const AnalyticsPeriod& period);
    void load(const QStringList& sections);
    void openCollaborators(std::optional<QString> focus);
    void setCard(const QString& blockId, QWidget* card, QWidget* captureBox);
    // Draws everything again from the state.
    void redraw();
    QCoro::Task<> exportPdf();

private:
    struct LoadBatch;

    // Asks for the sections, each waiting for its answer from now (drawn as such by the caller).
    void send(const QStringList& sections);
    // True when it took a section of the answer.
    bool applyReply(const QStringList& sections, const QJsonObject& reply, const std::shared_ptr<LoadBatch>& batch);
    // True when it was the batch's last group, and the panel was drawn again.
    bool finishGroup(const std::shared_ptr<LoadBatch>& batch, bool failed);
    bool isCurrent(const QString& section, const std::shared_ptr<LoadBatch>& batch) const;
    QWidget* buildKpis(QWidget* parent);
    QWidget* buildError(QWidget* parent);

    AnalyticsPeriod m_global;
    QHash<QString, AnalyticsPeriod> m_sectionPeriods;
    QHash<QString, QJsonObject> m_data;
    QSet<QString> m_loading;
    QSet<QString> m_loaded;
    // The newest load of each section; an older one's reply is dropped.
    QHash<QString, quint64> m_tickets;
    quint64 m_lastTicket = 0;
    std::optional<QString> m_error;
    bool m_exporting = false;
    ResultPanelSwitches m_switches;
    QHash<QString, QPointer<QWidget>> m_cards;
    QHash<QString, QPointer<QWidget>> m_captures;
    QVBoxLayout* m_layout;
    QWidget* m_body = nullptr;
    ResultPanelToolbar* m_toolbar = nullptr;
};

// A picture of `box` at twice its size as a PNG data URL; none when there is nothing to take.
std::optional<QString> captureAnalyticsCard(QWidget* box);

} // namespace oravela
