/*
 * Shows the results of one satisfaction survey: key figures, the spread of scores and the recent
 * answers. load() fetches the survey and its results as one unit into m_load, and redraw() alone
 * turns that state into what the scaffold shows: error, loading, empty or data. Pressing refresh,
 * retrying and opening the screen go through load(), while a theme change only calls redraw(),
 * which rebuilds the figures from the stored answer. Nothing is edited in place; each rebuild
 * makes new widgets.
 */
#include "features/marketing/screens/nps_results_screen.h"

#include "core/api/marketing/marketing_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/service_instant.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_wrap.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/marketing/models/nps_results.h"
#include "features/marketing/widgets/nps_distribution_view.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Asks for the survey first and for its results only once that has answered. If either fails, the
// exception leaves the task and the whole load fails, so a title never appears with figures
// missing. The id is taken by value because it is needed after the first wait.
QCoro::Task<NpsResultsScreen::Loaded> fetchNpsSurveyResults(QString id)
{
    // This reference is used again after the first co_await, so the API object has to outlive both
    // requests.
    const MarketingApi& marketing = readProvider(marketingApiProvider);
    auto surveyTask = marketing.getNpsSurvey(id);
    const QJsonObject survey = co_await std::move(surveyTask);
    auto resultsTask = marketing.getNpsResults(id);
    QJsonObject results = co_await std::move(resultsTask);
    // The survey is taken out of its "survey" wrapper, whereas the results stay whole for the
    // readers of "breakdown" and "responses". A reply without the wrapper gives an empty object,
    // and redraw() then uses the standard title.
    co_return NpsResultsScreen::Loaded { survey.value(u"survey").toObject(), std::move(results) };
}

QLabel* npsResultsHeading(const QString& text)
{
    auto* heading = new QLabel(text);
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("textRole", QStringLiteral("titleLarge"));
    return heading;
}

// Without a colour the card keeps its standard look; with one, the same colour is used in full and
// as a 12 % tint.
KpiCard* npsKpi(
    const QString& label, qint64 value, const QString& icon, std::optional<QColor> color, const QString& hint)
{
    auto* card = new KpiCard(label, QString::number(value), AppIconKind::check);
    card->setIconName(icon);
    card->setSubtitle(hint);
    if (color)
        card->setLook({ *color, withOpacity(*color, 0.12), *color, *color });
    return card;
}

QWidget* npsResponseCard(const QJsonObject& response)
{
    const qint64 score = npsWholeNumber(response.value(u"score"));
    // The box takes its colour from the score's band, following the ranges on the key figures: 9
    // is a promoter, 7 neutral, 6 a detractor.
    const QColor color = npsBandColor(npsScoreBand(score));
    auto* card = new AppSurfaceCard;
    card->setObjectName(QStringLiteral("npsResponse"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* box = new QLabel(QString::number(score));
    box->setTextFormat(Qt::PlainText);
    box->setObjectName(QStringLiteral("npsResponseScore"));
    box->setAlignment(Qt::AlignCenter);
    box->setFixedSize(40, 40);
    // HexArgb keeps the transparency in the colour's name. The plain name() drops it, which would
    // paint the box solid and hide the score, written in the same colour.
    box->setStyleSheet(QStringLiteral("background: %1; color: %2; font-weight: bold; border-radius: 8px;")
                           .arg(withOpacity(color, 0.12).name(QColor::HexArgb), color.name()));
    row->addWidget(box);
    auto* texts = new QVBoxLayout;
    // A missing patient passes through as empty objects and ends as an empty text, which becomes
    // "Anônimo".
    const QString name = response.value(u"patient").toObject().value(u"full_name").toString();
    auto* who = new QLabel(name.isEmpty() ? QStringLiteral("Anônimo") : name);
    who->setObjectName(QStringLiteral("npsResponsePatient"));
    // Left to itself a QLabel guesses whether a text is markup. Plain text shows a name such as
    // "<b>Ana</b>" exactly as it was typed.
    who->setTextFormat(Qt::PlainText);
    who->setProperty("textRole", QStringLiteral("titleSmall"));
    texts->addWidget(who);
    QString meta = npsChannelLabel(response.value(u"source").toString());
    // The date is added only when it can be read, for example " · 05/03/2024 14:07"; otherwise the
    // channel stands alone.
    if (const std::optional<QDateTime> when = serviceClinicTime(response.value(u"created_at")))
        meta += QStringLiteral(" · ") + when->toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    auto* details = new QLabel(meta);
    details->setObjectName(QStringLiteral("npsResponseMeta"));
    details->setTextFormat(Qt::PlainText);
    details->setProperty("textRole", QStringLiteral("caption"));
    texts->addWidget(details);
    row->addLayout(texts, 1);
    // The badge follows the service's own flag, not the score that coloured the box, and only a
    // JSON true brings it up.
    if (response.value(u"is_detractor") == QJsonValue(true))
        row->addWidget(new StatusBadge(QStringLiteral("Detrator"), BadgeTone::danger));
    column->addLayout(row);
    for (const QJsonValue& answer : response.value(u"answers").toArray()) {
        const QJsonObject item = answer.toObject();
        // Going through a variant turns numbers and booleans into text, so 8 gives "8". Calling
        // toString() directly on the JSON value would give an empty text for anything but a
        // string.
        auto* line = new QLabel(
            item.value(u"label").toString() + QStringLiteral(": ") + item.value(u"value").toVariant().toString());
        line->setObjectName(QStringLiteral("npsResponseAnswer"));
        line->setTextFormat(Qt::PlainText);
        line->setProperty("textRole", QStringLiteral("small"));
        line->setWordWrap(true);
        column->addWidget(line);
    }
    card->setContent(content);
    return card;
}

} // namespace

NpsResultsScreen::NpsResultsScreen(QString surveyId, QWidget* parent)
    : QWidget(parent)
    , m_id(std::move(surveyId))
{
    setObjectName(QStringLiteral("npsResultsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    m_scaffold->setObjectName(QStringLiteral("npsResultsScaffold"));
    layout->addWidget(m_scaffold);
    m_header = new PageHeader(QStringLiteral("Resultados NPS"));
    m_header->setSubtitle(QStringLiteral("Resultados da pesquisa de satisfação"));
    auto* back = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar"));
    back->setIconName(QStringLiteral("arrow_back"));
    // The screen doesn't change the route itself: it emits the path and leaves the move to whoever
    // is connected.
    connect(
        back, &AppIconButton::clicked, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/marketing/nps")); });
    m_header->setLeading(back);
    // Kept as a member because redraw() switches it off during a load and on again afterwards.
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    m_refresh->setObjectName(QStringLiteral("npsResultsRefresh"));
    connect(m_refresh, &AppIconButton::clicked, this, &NpsResultsScreen::load);
    m_header->setActions({ m_refresh });
    m_scaffold->setHeader(m_header);
    m_scaffold->setLoading(LoadingState::cards(4));
    auto* empty = new EmptyState(QStringLiteral("Nenhuma resposta ainda"),
        QStringLiteral("Compartilhe o link da pesquisa, imprima o cartaz com QR ou ative o modo kiosk para começar a "
                       "coletar respostas."));
    empty->setObjectName(QStringLiteral("npsResultsEmpty"));
    empty->setIconName(QStringLiteral("sentiment_satisfied"));
    m_scaffold->setEmptyState(empty);
    m_scaffold->setScrollable(true);
    connect(m_scaffold, &PageScaffold::retryRequested, this, &NpsResultsScreen::load);
    // The figures carry the theme's colours. Built again once the new theme is in place, not while the
    // application is still handing it to every widget.
    connect(&readProvider(themeModeProvider), &Notifier::changed, this,
        [this] { QTimer::singleShot(0, this, &NpsResultsScreen::redraw); });
    // Comes last because load() calls redraw() before any answer is in, and that needs the
    // scaffold, the header and the refresh button in place.
    load();
}

NpsResultsScreen::~NpsResultsScreen() = default;

void NpsResultsScreen::load()
{
    const RequestOwnerGuard owner(this);
    // The ticket ties an answer to the load it was started for. Both callbacks hand it back and
    // redraw only if m_load accepts it.
    const auto ticket = m_load.begin();
    whileAlive(
        this, fetchNpsSurveyResults(m_id),
        [this, ticket](Loaded loaded) {
            if (m_load.succeed(ticket, std::move(loaded)))
                redraw();
        },
        [this, ticket](std::exception_ptr) {
            // The exception's details are dropped; the user gets this fixed text, along with the
            // scaffold's retry, which leads back to load().
            if (m_load.fail(ticket, QStringLiteral("Não foi possível carregar os resultados.")))
                redraw();
        });
    // Draws at once, without waiting for an answer, so the refresh button goes grey and a first
    // load shows its placeholder.
    redraw();
}

// The order of the checks matters: a failure comes first, then a missing value, and only then is
// the value read. Dereferencing it any earlier could touch an empty one.
void NpsResultsScreen::redraw()
{
    m_refresh->setEnabled(!m_load.isLoading());
    if (m_load.status() == LoadStatus::failed) {
        m_scaffold->setErrorMessage(m_load.error());
        m_scaffold->setStatus(PageStatus::error);
        return;
    }
    if (!m_load.value()) {
        m_scaffold->setStatus(PageStatus::loading);
        return;
    }
    // The names refer to the value inside m_load without copying it, so nothing below may start a
    // new load while they are in use.
    const auto& [survey, results] = *m_load.value();
    const QString name = survey.value(u"name").toString();
    const QString title = name.isEmpty() ? QStringLiteral("Resultados NPS") : name;
    // Skipped when the title is unchanged, which spares the header a new layout on each refresh or
    // theme change.
    if (title != m_header->title()) {
        m_header->setTitle(title);
        // Setting the subtitle lays the header out again, so the longer title gets its room.
        m_header->setSubtitle(QStringLiteral("Resultados da pesquisa de satisfação"));
    }
    const qint64 total = npsWholeNumber(results.value(u"breakdown").toObject().value(u"total"));
    // Returning here also means buildKpis() never works out shares of a total of 0.
    if (total == 0) {
        m_scaffold->setStatus(PageStatus::empty);
        return;
    }
    // The content is put in place before the status changes, so the data state never shows an
    // older set of figures.
    fillContent(results);
    m_scaffold->setStatus(PageStatus::data);
}

void NpsResultsScreen::fillContent(const QJsonObject& results)
{
    // A new content each time: the page body puts it in place and lets the old one go.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildKpis(results.value(u"breakdown").toObject()));
    column->addWidget(npsResultsHeading(QStringLiteral("Distribuição das notas")));
    // There are eleven counts, one for each score from 0 to 10. If they can't be read the card is
    // left out, but the heading above it stays.
    if (const std::optional<std::array<qint64, 11>> counts = npsDistribution(results)) {
        auto* card = new AppSurfaceCard;
        card->setContent(new NpsDistributionView(*counts));
        column->addWidget(card);
    }
    column->addWidget(npsResultsHeading(QStringLiteral("Respostas recentes")));
    column->addWidget(buildResponses(results));
    // Takes up the spare height, so a short page keeps its blocks at the top instead of spreading
    // them apart.
    column->addStretch(1);
    m_scaffold->setContent(content);
}

// The NPS figure is the service's own and isn't worked out again from the counts. It can be
// negative, since it is the share of promoters minus that of detractors: 2 promoters and 5
// detractors among 10 answers make -30.
QWidget* NpsResultsScreen::buildKpis(const QJsonObject& breakdown)
{
    const qint64 total = npsWholeNumber(breakdown.value(u"total"));
    const qint64 nps = npsWholeNumber(breakdown.value(u"nps"));
    const qint64 promoters = npsWholeNumber(breakdown.value(u"promoters"));
    const qint64 passives = npsWholeNumber(breakdown.value(u"passives"));
    const qint64 detractors = npsWholeNumber(breakdown.value(u"detractors"));
    const NpsZone zone = npsZone(nps);
    // The cards appear in this order. The first takes its colour and hint from the zone the NPS
    // falls in, the answer count has neither, and the other three show their share of the total as
    // the hint.
    const QList<KpiCard*> cards {
        npsKpi(QStringLiteral("NPS"), nps, QStringLiteral("speed"), npsBandColor(zone.band), zone.hint),
        npsKpi(QStringLiteral("Respostas"), total, QStringLiteral("how_to_vote"), std::nullopt, QString()),
        npsKpi(QStringLiteral("Promotores (9-10)"), promoters, QStringLiteral("thumb_up"),
            npsBandColor(NpsBand::promoter), npsPercentText(promoters, total)),
        npsKpi(QStringLiteral("Neutros (7-8)"), passives, QStringLiteral("thumbs_up_down"),
            npsBandColor(NpsBand::passive), npsPercentText(passives, total)),
        npsKpi(QStringLiteral("Detratores (0-6)"), detractors, QStringLiteral("thumb_down"),
            npsBandColor(NpsBand::detractor), npsPercentText(detractors, total)),
    };
    auto* grid = new KpiWrap(cards, 12);
    grid->setObjectName(QStringLiteral("npsResultsKpis"));
    return grid;
}

QWidget* NpsResultsScreen::buildResponses(const QJsonObject& results)
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("npsResponses"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    const QJsonArray responses = results.value(u"responses").toArray();
    // This can happen even though the total isn't 0, because the total comes from "breakdown" and
    // the list from "responses". The card then says so instead of leaving the heading with nothing
    // under it.
    if (responses.isEmpty()) {
        auto* card = new AppSurfaceCard;
        card->setContent(new QLabel(QStringLiteral("Nenhuma resposta registrada.")));
        column->addWidget(card);
    }
    // The answers keep the order in which the service sent them; nothing is sorted or cut off
    // here.
    for (const QJsonValue& response : responses)
        column->addWidget(npsResponseCard(response.toObject()));
    return list;
}

} // namespace oravela

#include "moc_nps_results_screen.cpp"
