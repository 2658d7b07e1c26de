/*
 * Loads the sections of the financial report, redraws them as a toolbar, figures and cards, and
 * exports chosen cards to a PDF. A period change goes through load(), where send() splits the
 * sections into requests and redraw() shows the waiting state. Answers come back through
 * applyReply() and finishGroup(), and tickets keep a late answer from overwriting a newer request.
 * redraw() builds a whole new body from the members each time, so widget pointers from the
 * previous body must not be kept. exportPdf() takes its pictures from the current body and
 * therefore has to do so before the next redraw.
 */
#include "features/financial/widgets/financial_result_panel.h"

#include "core/api/financial_report/financial_report_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_grid.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/financial/models/analytics_report_rules.h"
#include "features/financial/widgets/analytics_export_dialog.h"
#include "features/financial/widgets/collaborator_sales_dialog.h"
#include "features/financial/widgets/result_panel_cards.h"
#include "features/financial/widgets/result_panel_toolbar.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Colour by position in analyticsKpis(), so it must follow the same order as that list and
// resultKpiIcon(). Index 2 gives the danger colour here and the payments icon there. An index past
// the end gives an invalid colour.
QColor resultKpiAccent(int index)
{
    const AppColorsExt& colors = appColors();
    const QList<QColor> accents { colors.sage700, colors.gold700, colors.danger, colors.success, colors.blue700,
        colors.gold500, colors.sage500, colors.blue500 };
    return accents.value(index);
}

QString resultKpiIcon(int index)
{
    // The kit's outlined tag is also the offer tag of the average ticket.
    static const QStringList icons { QStringLiteral("sell_outlined"), QStringLiteral("savings"),
        QStringLiteral("payments"), QStringLiteral("trending_up"), QStringLiteral("receipt_long"),
        QStringLiteral("sell_outlined"), QStringLiteral("event_available"), QStringLiteral("workspace_premium") };
    return icons.value(index);
}

} // namespace

// Shared by the callbacks of one send(), and alive until the last of them lets go of it.
struct FinancialResultPanel::LoadBatch
{
    QStringList sections;
    // The ticket each section had when this batch was sent, compared later with the panel's latest
    // one.
    QHash<QString, quint64> tickets;
    // Groups still unanswered; a failed one counts as answered.
    qsizetype remaining = 0;
    bool failed = false;
};

// The sections are marked as loading before the first redraw(), otherwise that frame would show
// them as empty instead of waiting. The requests go out only after the frame.
FinancialResultPanel::FinancialResultPanel(QWidget* parent)
    : QWidget(parent)
    , m_global(AnalyticsPeriod::currentMonth(readProvider(clinicClockProvider).today()))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("financialResultPanel"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The first frame already shows the cards waiting for their first answer.
    for (const QString& section : analyticsSectionKeys())
        m_loading.insert(section);
    redraw();
    // Its cards already wait for the answer: nothing to draw again until it comes.
    afterNextFrame(this, [this] { send(analyticsSectionKeys()); });
}

FinancialResultPanel::~FinancialResultPanel() = default;

// A section's own period wins over the global one until changeGlobal() clears it.
AnalyticsPeriod FinancialResultPanel::periodOf(const QString& section) const
{
    return m_sectionPeriods.value(section, m_global);
}

// True only until the section's first batch ends, even if that batch failed. On a later reload the
// section is in both sets, so its old content stays instead of a spinner.
bool FinancialResultPanel::isLoading(const QString& section) const
{
    return m_loading.contains(section) && !m_loaded.contains(section);
}

QWidget* FinancialResultPanel::card(const QString& blockId) const { return m_cards.value(blockId); }

// redraw() empties both maps, so these pointers are good only for the body being shown. The
// capture box is the part that exportPdf() turns into a picture.
void FinancialResultPanel::setCard(const QString& blockId, QWidget* card, QWidget* captureBox)
{
    m_cards.insert(blockId, card);
    m_captures.insert(blockId, captureBox);
}

// The period and the cleared overrides must be in place before load(), because send() reads them
// through periodOf().
void FinancialResultPanel::changeGlobal(const AnalyticsPeriod& period)
{
    m_global = period;
    m_sectionPeriods.clear();
    load(analyticsSectionKeys());
}

void FinancialResultPanel::changeSection(const QString& section, const AnalyticsPeriod& period)
{
    m_sectionPeriods.insert(section, period);
    load({ section });
}

void FinancialResultPanel::load(const QStringList& sections)
{
    // An empty batch would have no group to finish it, so nothing is sent.
    if (sections.isEmpty())
        return;
    send(sections);
    redraw();
}

// Sends one request per group, each with a single from and to. It does not redraw, so a caller
// that changes what is on screen has to do that itself, as load() does.
void FinancialResultPanel::send(const QStringList& sections)
{
    const QList<AnalyticsLoadGroup> groups
        = analyticsLoadGroups(sections, [this](const QString& section) { return periodOf(section).daysKey(); });
    auto batch = std::make_shared<LoadBatch>();
    batch->sections = sections;
    batch->remaining = groups.size();
    for (const QString& section : sections) {
        // Each request gives its section a new ticket. If kpis is sent with ticket 3 and asked for
        // again with ticket 12, the first batch still holds 3 and its answer no longer matches.
        m_tickets.insert(section, ++m_lastTicket);
        batch->tickets.insert(section, m_lastTicket);
        m_loading.insert(section);
    }
    // A new request withdraws the message of an earlier failure.
    m_error.reset();
    const FinancialReportApi& api = readProvider(financialReportApiProvider);
    for (const AnalyticsLoadGroup& group : groups) {
        const RequestOwnerGuard owner(this);
        whileAlive(
            this, api.getFinancialAnalytics(group.from, group.to, group.sections),
            [this, batch, group](const QJsonObject& reply) {
                // The batch's last answer is drawn once, with the sections it ends waiting.
                const bool changed = applyReply(group.sections, reply, batch);
                // finishGroup() stands first so that it runs for each answer, even one that
                // changed nothing; skipping it would leave the batch unfinished.
                if (!finishGroup(batch, false) && changed)
                    redraw();
            },
            [this, batch](std::exception_ptr) { finishGroup(batch, true); });
    }
}

bool FinancialResultPanel::isCurrent(const QString& section, const std::shared_ptr<LoadBatch>& batch) const
{
    return m_tickets.value(section) == batch->tickets.value(section);
}

// Stores the reply's sections that are still wanted and tells whether any was stored. A section
// that is absent or not an object keeps its earlier data.
bool FinancialResultPanel::applyReply(
    const QStringList& sections, const QJsonObject& reply, const std::shared_ptr<LoadBatch>& batch)
{
    bool changed = false;
    for (const QString& section : sections) {
        // A section asked for again since (another period) waits for that newer answer.
        if (!isCurrent(section, batch) || !reply.value(section).isObject())
            continue;
        m_data.insert(section, reply.value(section).toObject());
        changed = true;
    }
    return changed;
}

// Counts one group as answered and returns true only for the last. With three groups, the first
// two calls return false, and the third ends the waiting for all the batch's sections and redraws.
// Data from the good groups stays even when another failed.
bool FinancialResultPanel::finishGroup(const std::shared_ptr<LoadBatch>& batch, bool failed)
{
    batch->failed = batch->failed || failed;
    if (--batch->remaining > 0)
        return false;
    bool current = false;
    for (const QString& section : batch->sections) {
        if (!isCurrent(section, batch))
            continue;
        current = true;
        m_loading.remove(section);
        m_loaded.insert(section);
    }
    // If newer requests have replaced every section of the batch, its failure is not reported.
    if (batch->failed && current)
        m_error = QStringLiteral("Não foi possível carregar o relatório agora.");
    redraw();
    return true;
}

// Without collaborator data there is nothing to list and the dialog stays closed.
void FinancialResultPanel::openCollaborators(std::optional<QString> focus)
{
    const QJsonObject data = section(QStringLiteral("collaborators"));
    if (data.isEmpty())
        return;
    CollaboratorSalesInputs inputs { readList(data, u"details"), periodOf(QStringLiteral("collaborators")).longLabel(),
        readText(readMap(data, u"previous_period"), u"label"), std::move(focus) };
    whileAlive(this, showCollaboratorSalesDialog(this, inputs), [] {});
}

// Reads *m_error without a check, so it may be called only while an error is set, as redraw()
// does. Retrying asks for all sections, not just those that failed.
QWidget* FinancialResultPanel::buildError(QWidget* parent)
{
    auto* card = new AppSurfaceCard(parent);
    card->setObjectName(QStringLiteral("resultPanelError"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(content);
    icon->setPixmap(iconPixmap(u"error_outline", appColors().danger, 20));
    row->addWidget(icon);
    auto* text = new QLabel(*m_error, content);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    QPushButton* retry = makeTextButton(QStringLiteral("Tentar de novo"), content);
    retry->setObjectName(QStringLiteral("resultPanelRetry"));
    connect(retry, &QPushButton::clicked, this, [this] { load(analyticsSectionKeys()); });
    row->addWidget(retry);
    card->setContent(content);
    return card;
}

QWidget* FinancialResultPanel::buildKpis(QWidget* parent)
{
    const QJsonObject kpis = section(QStringLiteral("kpis"));
    const bool hasCards = kpis.value(u"cards").isObject();
    // The spinner is for the first load only. After that the grid is drawn even without cards,
    // from an empty object.
    if (!hasCards && isLoading(QStringLiteral("kpis"))) {
        auto* box = new QWidget(parent);
        box->setObjectName(QStringLiteral("resultPanelKpisLoading"));
        box->setFixedHeight(96);
        auto* layout = new QVBoxLayout(box);
        layout->addWidget(new BusySpinner(24, appColors().sage700, box), 0, Qt::AlignCenter);
        return box;
    }
    const QJsonObject cards = readMap(kpis, u"cards");
    QList<KpiGrid::CardBuilder> builders;
    const QList<AnalyticsKpi> figures = analyticsKpis();
    for (int i = 0; i < figures.size(); ++i) {
        // The grid calls the builder with its own compact flag, so the data is captured by value
        // and does not depend on this function's locals.
        builders.append([cards, figure = figures.at(i), i](bool compact) {
            const AnalyticsKpiView view = analyticsKpiView(cards, figure);
            auto* card = new KpiCard(figure.label, view.value, AppIconKind::sell);
            card->setObjectName(QStringLiteral("resultKpi_") + figure.key);
            card->setIconName(resultKpiIcon(i));
            const QColor accent = resultKpiAccent(i);
            QColor background = accent;
            background.setAlphaF(0.12);
            KpiCard::Look look { accent, background, appColors().ink, QColor() };
            // good has three states: true gives the success colour, false the danger colour, and
            // unset leaves the subtitle colour alone.
            if (view.good)
                look.subtitleColor = *view.good ? appColors().success : appColors().danger;
            card->setLook(look);
            card->setSubtitle(view.subtitle);
            card->setCompact(compact);
            card->setCardWidth(-1);
            return card;
        });
    }
    auto* grid = new KpiGrid(builders, 2, parent);
    grid->setObjectName(QStringLiteral("resultPanelKpis"));
    return grid;
}

// Builds the new body completely, then swaps it for the old one. Anything that must survive a
// redraw has to live in the panel's members, not in its widgets.
void FinancialResultPanel::redraw()
{
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    ResultPanelToolbarInputs toolbar { m_global, isBusy(), m_exporting,
        [self = QPointer<FinancialResultPanel>(this)](AnalyticsPeriod period) {
            if (self)
                self->changeGlobal(period);
        },
        [this] { whileAlive(this, exportPdf(), [] {}); } };
    m_toolbar = new ResultPanelToolbar(toolbar, body);
    column->addWidget(m_toolbar);
    if (m_error)
        column->addWidget(buildError(body));
    column->addWidget(buildKpis(body));
    // The old entries point into the body about to be replaced, so they go before the new cards
    // are added.
    m_cards.clear();
    m_captures.clear();
    addResultPanelCards(*this, column, body);
    column->addStretch(1);
    if (m_body) {
        // Keep the height while the new content settles, so the scroll position holds.
        body->setMinimumHeight(m_body->height());
        // replaceWidget() returns the old layout item, which the caller has to delete; the widget
        // is not deleted with it.
        delete m_layout->replaceWidget(m_body, body);
        m_body->hide();
        // Deleted later, because the redraw may have been started by a button inside this very
        // body, whose click handler is still running.
        m_body->deleteLater();
        afterNextFrame(body, [body] { body->setMinimumHeight(0); });
    } else {
        m_layout->addWidget(body);
    }
    m_body = body;
    body->show();
}

// Draws the box at double density and returns it as a PNG data URI. A box of 300 by 200 gives an
// image of 600 by 400 pixels, and the ratio of 2 lets render() keep working in the box's own
// units. A null box, an empty size or a failed encoding gives no value.
std::optional<QString> captureAnalyticsCard(QWidget* box)
{
    if (!box || box->size().isEmpty())
        return std::nullopt;
    QImage image(box->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    // The surface colour goes in first, since a new QImage starts with undefined pixels.
    image.fill(appColors().surface);
    box->render(&image);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || png.isEmpty())
        return std::nullopt;
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// Runs in stages: choose the blocks, capture them, show the preview, then release the toolbar. The
// panel may be destroyed during either wait, so self is checked before members are used again.
QCoro::Task<> FinancialResultPanel::exportPdf()
{
    QPointer<FinancialResultPanel> self(this);
    QList<AnalyticsExportBlock> offered;
    for (const AnalyticsBlock& block : analyticsBlocks())
        offered.append({ block.id, periodOf(block.section), block.title });
    auto dialog = showAnalyticsExportDialog(this, offered);
    const std::optional<AnalyticsExportChoice> choice = co_await std::move(dialog);
    if (!self || !choice)
        co_return;
    m_exporting = true;
    try {
        // The pictures come from the cards as they are on screen, before anything is drawn anew.
        QJsonArray blocks;
        // The report follows the order of analyticsBlocks(), whatever the order of the chosen ids.
        // A block that cannot be captured is left out and the rest go on.
        for (const AnalyticsBlock& block : analyticsBlocks()) {
            if (!choice->blockIds.contains(block.id))
                continue;
            const std::optional<QString> image = captureAnalyticsCard(m_captures.value(block.id));
            if (!image)
                continue;
            QJsonObject object { { "title", block.title }, { "subtitle", periodOf(block.section).longLabel() },
                { "image", *image } };
            const QJsonArray tables = analyticsDetailTables(block.id, section(block.section));
            if (!tables.isEmpty())
                object.insert("tables", tables);
            blocks.append(object);
        }
        // Now that the pictures are taken, the cards may be replaced and the toolbar can show that
        // an export is running.
        redraw();
        // Without a single picture no report is requested, even if the figures were chosen.
        if (blocks.isEmpty()) {
            AppNotice::error(this, QStringLiteral("Nenhum gráfico pôde ser exportado."));
        } else {
            const QString periodLabel = m_global.longLabel();
            const QJsonArray kpis
                = choice->includeKpis ? analyticsKpiRows(section(QStringLiteral("kpis"))) : QJsonArray();
            const QString orientation = choice->orientation;
            // Captures everything by value, so it does not touch the panel and uses the period and
            // pictures of this export even if the panel changes meanwhile.
            PdfLoader loader = [periodLabel, orientation, blocks, kpis](std::optional<QString>) {
                return readProvider(financialReportApiProvider)
                    .getFinancialAnalyticsPdf(periodLabel, orientation, blocks, kpis);
            };
            const QString title = QStringLiteral("Relatório financeiro — ") + periodLabel;
            PrintPreviewOptions options;
            options.showPrintTemplateSelector = false;
            auto preview = DocumentPrintPreviewDialog::show(this, loader, title, options);
            co_await std::move(preview);
        }
    } catch (...) {
        if (self)
            AppNotice::error(this, QStringLiteral("Não foi possível gerar o relatório agora."));
    }
    if (!self)
        co_return;
    // Reached after the preview, after an error and when there was nothing to export, so the
    // toolbar does not stay in its exporting state.
    m_exporting = false;
    redraw();
}

} // namespace oravela

#include "moc_financial_result_panel.cpp"
