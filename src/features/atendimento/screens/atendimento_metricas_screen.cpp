/*
 * Shows the service's conversation figures as cards, a bar for each channel and two status bars.
 * load() fetches the figures and stores either the answer or an error, and redraw() turns the
 * stored state into one of three page states: loading, error or data. Widgets are built once in
 * the constructor and only refilled later, except the channel rows, which redrawChannels() deletes
 * and rebuilds. The refresh button, the page's own refresh and the retry after an error all go
 * through load().
 */
#include "features/atendimento/screens/atendimento_metricas_screen.h"

#include "core/api/inbox/inbox_api.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_wrap.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/atendimento/models/inbox_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// A bar filled to its share, in its colour over the same colour at 15 %.
class MetricsBar final : public QWidget
{
public:
    MetricsBar(QColor color, QWidget* parent)
        : QWidget(parent)
        , m_color(std::move(color))
    {
        // Twice the corner radius of 6 used in painting, which makes the ends of the bar half
        // circles.
        setFixedHeight(12);
    }
    // Expects a share from 0 to 1 and does not limit it; the callers get theirs from
    // inboxBarFraction(). The value is also set as a property, so it can be read from outside
    // without knowing this class.
    void setFraction(double fraction)
    {
        m_fraction = fraction;
        setProperty("fraction", fraction);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor track = m_color;
        track.setAlphaF(0.15);
        painter.setBrush(track);
        painter.drawRoundedRect(rect(), 6, 6);
        // With nothing to fill, only the pale track is left.
        if (m_fraction <= 0)
            return;
        painter.setBrush(m_color);
        // The fill is cut to whole pixels: a share of 0.333 on a bar 200 px wide paints 66.
        painter.drawRoundedRect(QRect(0, 0, int(width() * m_fraction), height()), 6, 6);
    }

private:
    QColor m_color;
    double m_fraction = 0;
};

QLabel* metricsTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QStringLiteral("sectionTitle"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QWidget* metricsCard(QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("metricsCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card, so the border and background stay off the labels and bars
    // inside it; a rule without a selector would apply to them too.
    card->setStyleSheet(QStringLiteral("#metricsCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(appColors().surface.name(), appColors().border.name()));
    return card;
}

// A count that is missing or has no whole part reads as 0, so an incomplete answer still gives a
// full page.
qint64 metricsCount(const QJsonObject& record, QStringView key) { return jsonWholePart(record.value(key)).value_or(0); }

} // namespace

AtendimentoMetricasScreen::AtendimentoMetricasScreen(QWidget* parent)
    : QWidget(parent)
    , m_refresh(new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"), this))
    , m_scaffold(new PageScaffold(this))
    , m_channels(nullptr)
    , m_channelsBox(nullptr)
{
    setObjectName(QStringLiteral("atendimentoMetricasScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Métricas de atendimento"));
    connect(m_refresh, &AppIconButton::clicked, this, [this] { load(); });
    header->setActions({ m_refresh });
    m_scaffold->setHeader(header);
    m_scaffold->setLoading(LoadingState::cards(5));
    m_scaffold->setScrollable(true);
    // Waits for load() to finish, so the scaffold's refresh lasts as long as the request does.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        QCoro::Task<> loading = load();
        co_await std::move(loading);
    });
    connect(m_scaffold, &PageScaffold::retryRequested, this, [this] { load(); });
    auto* content = new QWidget(m_scaffold->contentParent());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const auto card = [content](const QString& label, const QString& icon) {
        auto* kpi = new KpiCard(label, QString(), AppIconKind::chat, content);
        kpi->setIconName(icon);
        return kpi;
    };
    // redraw() fills these cards by position, so their order here has to match the indexes 0 to 4
    // there.
    m_cards = { card(QStringLiteral("Total"), QStringLiteral("forum")),
        card(QStringLiteral("Abertas"), QStringLiteral("mark_chat_unread")),
        card(QStringLiteral("Fechadas"), QStringLiteral("check_circle")),
        card(QStringLiteral("Tempo médio resposta"), QStringLiteral("timer")),
        card(QStringLiteral("Mensagens"), QStringLiteral("chat")) };
    column->addWidget(new KpiWrap(m_cards, 16, content));
    column->addWidget(metricsTitle(QStringLiteral("Distribuição por canal"), content));
    m_channelsBox = metricsCard(content);
    m_channels = new QVBoxLayout(m_channelsBox);
    column->addWidget(m_channelsBox);
    column->addWidget(metricsTitle(QStringLiteral("Status das conversas"), content));
    QWidget* statusCard = metricsCard(content);
    auto* statusRow = new QHBoxLayout(statusCard);
    // Takes the members by reference to pointer and fills them in, as redraw() needs the label and
    // bar of each half later.
    const auto addStatus = [statusCard, statusRow](QLabel*& text, QWidget*& bar, const QColor& color) {
        auto* half = new QVBoxLayout;
        text = new QLabel(statusCard);
        text->setTextFormat(Qt::PlainText);
        half->addWidget(text);
        // Kept as a plain QWidget pointer, since the bar's class is known only in this file;
        // redraw() casts it back, so nothing but a MetricsBar may be stored there.
        bar = new MetricsBar(color, statusCard);
        half->addWidget(bar);
        statusRow->addLayout(half, 1);
    };
    addStatus(m_openText, m_openBar, appColors().gold500);
    addStatus(m_closedText, m_closedBar, appColors().success);
    column->addWidget(statusCard);
    column->addStretch();
    m_scaffold->setContent(content);
    redraw();
    load();
}

// Handles its own failures and reports them through m_error, so callers can start it without
// waiting for it.
QCoro::Task<> AtendimentoMetricasScreen::load()
{
    QPointer<AtendimentoMetricasScreen> self(this);
    // Each call takes the next number. If load 1 is still waiting when load 2 starts, m_ticket is
    // 2 and the answer to load 1 is dropped, even if it comes last.
    const quint64 ticket = ++m_ticket;
    m_error.reset();
    // The loading state is for a page without figures. Once some have been read, a later load
    // leaves them on view while it runs.
    m_loading = !m_metrics;
    redraw();
    std::optional<QJsonObject> answered;
    try {
        QCoro::Task<QJsonObject> loading = readProvider(inboxApiProvider).getAtendimentoMetrics();
        auto awaitedAnswered = co_await std::move(loading);
        answered = std::move(awaitedAnswered);
    } catch (...) {
    }
    // Only the newest load counts, whichever answer arrives last.
    if (!self || ticket != m_ticket)
        co_return;
    // A failure leaves the earlier figures in m_metrics. The error takes their place on the page,
    // and the next load() clears it and shows them again while it waits.
    if (answered)
        m_metrics = *answered;
    else
        m_error = QStringLiteral("Não foi possível carregar as métricas.");
    m_loading = false;
    redraw();
}

// Loading is tested before the error and the error before the data, and the first two return
// early, leaving the widgets' old contents untouched.
void AtendimentoMetricasScreen::redraw()
{
    // Disabled only during a load with no figures to show; in later loads it can be pressed again,
    // and the ticket settles which answer counts.
    m_refresh->setEnabled(!m_loading);
    if (m_loading) {
        m_scaffold->setStatus(PageStatus::loading);
        return;
    }
    if (m_error) {
        m_scaffold->setErrorMessage(*m_error);
        m_scaffold->setStatus(PageStatus::error);
        return;
    }
    const QJsonObject metrics = m_metrics.value_or(QJsonObject());
    const qint64 total = metricsCount(metrics, u"total_conversations");
    const qint64 open = metricsCount(metrics, u"open_count");
    const qint64 closed = metricsCount(metrics, u"closed_count");
    m_cards.at(0)->setValue(QString::number(total));
    m_cards.at(1)->setValue(QString::number(open));
    m_cards.at(2)->setValue(QString::number(closed));
    m_cards.at(3)->setValue(formatResponseSeconds(metrics.value(u"avg_response_seconds")));
    m_cards.at(4)->setValue(QString::number(metricsCount(metrics, u"total_messages")));
    m_openText->setText(QStringLiteral("Abertas (%1)").arg(open));
    m_closedText->setText(QStringLiteral("Fechadas (%1)").arg(closed));
    // Both status bars are shares of all conversations: 30 open out of 40 fill 0.75 of the bar.
    // With a total of 0 the share is 0, so there is no division by zero.
    static_cast<MetricsBar*>(m_openBar)->setFraction(inboxBarFraction(open, total));
    static_cast<MetricsBar*>(m_closedBar)->setFraction(inboxBarFraction(closed, total));
    redrawChannels();
    // Set last, when the cards, bars and channel rows already hold the new figures.
    m_scaffold->setStatus(PageStatus::data);
}

void AtendimentoMetricasScreen::redrawChannels()
{
    // takeAt() hands over the layout item but not its widget, so both are deleted; a row's labels
    // and bar go with it as its children. The loop ends when the layout is empty and takeAt()
    // returns null.
    while (QLayoutItem* item = m_channels->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const JsonList entries = readList(m_metrics.value_or(QJsonObject()), u"counts_by_channel");
    if (entries.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Sem dados por canal"), m_channelsBox);
        none->setProperty("textRole", QStringLiteral("muted"));
        m_channels->addWidget(none);
        return;
    }
    // Channel bars are measured against the busiest channel and not the total: counts of 40 and 10
    // give 1 and 0.25. If every count is 0, this stays 0 and the bars are empty.
    qint64 largest = 0;
    for (const QJsonObject& entry : entries)
        largest = std::max(largest, metricsCount(entry, u"count"));
    for (const QJsonObject& entry : entries) {
        auto* block = new QWidget(m_channelsBox);
        block->setObjectName(QStringLiteral("metricsChannel"));
        auto* blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 4, 0, 4);
        auto* row = new QHBoxLayout;
        auto* name = new QLabel(channelLabel(readText(entry, u"channel")), block);
        // The name may be a key taken as it came from the service, so it is shown literally and
        // not read as markup.
        name->setTextFormat(Qt::PlainText);
        row->addWidget(name, 1);
        row->addWidget(new QLabel(QString::number(metricsCount(entry, u"count")), block));
        blockColumn->addLayout(row);
        auto* bar = new MetricsBar(appColors().sage600, block);
        bar->setFraction(inboxBarFraction(metricsCount(entry, u"count"), largest));
        blockColumn->addWidget(bar);
        m_channels->addWidget(block);
    }
}

} // namespace oravela
