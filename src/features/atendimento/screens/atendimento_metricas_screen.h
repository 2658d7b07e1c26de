#pragma once

#include <QJsonObject>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class KpiCard;
class PageScaffold;

// "Métricas de atendimento" at "/atendimento/metricas": the clinic's conversation figures as the service
// works them out (totals, average answer time, messages), the conversations by channel and by status. Only
// the newest load's answer is shown; a failed one shows the error with a retry instead of older figures.
class AtendimentoMetricasScreen : public QWidget
{
    Q_OBJECT

public:
    explicit AtendimentoMetricasScreen(QWidget* parent = nullptr);

    const std::optional<QJsonObject>& metrics() const { return m_metrics; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    QList<KpiCard*> cards() const { return m_cards; }
    QCoro::Task<> load();

private:
    void redraw();
    void redrawChannels();

    std::optional<QJsonObject> m_metrics;
    std::optional<QString> m_error;
    bool m_loading = true;
    quint64 m_ticket = 0;
    AppIconButton* m_refresh;
    PageScaffold* m_scaffold;
    QList<KpiCard*> m_cards;
    QVBoxLayout* m_channels;
    QWidget* m_channelsBox;
    QLabel* m_openText;
    QLabel* m_closedText;
    QWidget* m_openBar;
    QWidget* m_closedBar;
};

} // namespace oravela
