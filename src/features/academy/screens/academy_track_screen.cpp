/*
 * Shows one track with its progress, certificate and lessons, and lets the user mark a lesson as
 * done. load() runs fetchAcademyTrack, stores the three parts of the answer together and calls
 * redraw(), which sets the header and page status and has redrawBody() rebuild the tiles.
 * complete() sends the mark for one lesson, then loads again so that the figures shown come from
 * the service. Two things guard against overlapping work: m_ticket lets only the newest load
 * change the page, and m_completing holds the ids of lessons whose mark is still under way.
 */
#include "features/academy/screens/academy_track_screen.h"

#include "core/api/academy/academy_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/link_or_notice.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/academy/models/academy_labels.h"
#include "features/academy/screens/academy_widgets.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace oravela {

namespace {

// What one load brings back. It is filled completely before load() sees it, so track, lessons and
// certificate on the page come from the same fetch.
struct AcademyTrackAnswer
{
    std::optional<QJsonObject> track;
    JsonList lessons;
    std::optional<QJsonObject> certificate;
};

// The certificate is asked for only once the service says the track is complete.
QCoro::Task<AcademyTrackAnswer> fetchAcademyTrack(QString trackId)
{
    const AcademyApi& api = readProvider(academyApiProvider);
    QCoro::Task<QJsonObject> fetching = api.getAcademyTrack(trackId);
    const QJsonObject body = co_await std::move(fetching);
    AcademyTrackAnswer answer;
    // A missing or null track is a valid answer and leaves the optional empty, which the page
    // shows as its empty state. Any other value that is not an object throws and ends in the error
    // state.
    const QJsonValue track = body.value(u"track");
    if (track.isObject())
        answer.track = track.toObject();
    else if (!track.isUndefined() && !track.isNull())
        throw std::runtime_error("academy track is not a map");
    // toArray() gives an empty array when the value is missing or not an array, so bad lessons
    // yield no tiles instead of a failure.
    answer.lessons = toJsonList(body.value(u"lessons").toArray());
    // academyProgress clamps to 0..100, so a percent of 120 also counts as complete here, while 99
    // skips the second request.
    if (answer.track && academyProgress(*answer.track) == 100) {
        QCoro::Task<std::optional<QJsonObject>> certificate = api.getAcademyTrackCertificate(trackId);
        // An exception here leaves the whole fetch, so load() takes its failure path and the track
        // just read is not stored.
        auto awaitedCertificate = co_await std::move(certificate);
        answer.certificate = std::move(awaitedCertificate);
    }
    co_return answer;
}

// The text form of a lesson's id serves both as the key in m_completing and as the argument of the
// completion call, so both must come from here.
QString lessonId(const QJsonObject& lesson) { return jsonIdAsString(lesson.value(u"id")).value_or(QString()); }

QLabel* plainLabel(const QString& text, const char* role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Texts from the service, such as the certificate number, pass through here; plain text shows
    // any markup in them as typed.
    label->setTextFormat(Qt::PlainText);
    label->setProperty("role", role);
    return label;
}

} // namespace

AcademyTrackScreen::AcademyTrackScreen(QString trackId, QWidget* parent)
    : QWidget(parent)
    , m_trackId(std::move(trackId))
{
    setObjectName(QStringLiteral("academyTrackScreen"));
    // Must run before load(), which redraws at once and needs the header, badge and column to
    // exist.
    build();
    load();
}

void AcademyTrackScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    // redraw() casts the scaffold's header back to PageHeader without a check, so the header set
    // here must stay of that type.
    auto* header = new PageHeader(QStringLiteral("Trilha"));
    header->setSubtitle(QStringLiteral("Acompanhe seu progresso e marque as aulas concluídas."));
    // Built once: a button made again on each redraw would go away under the click that pressed it.
    m_badge = new StatusBadge(QString(), BadgeTone::gold);
    m_badge->setObjectName(QStringLiteral("academyTrackBadge"));
    m_badge->hide();
    auto* back = new AppIconButton(AppIconKind::chevronLeft, QStringLiteral("Voltar"));
    connect(back, &AppIconButton::clicked, this, [this] { emit navigationRequested(QStringLiteral("/academia")); });
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    // The lambda lets the default `done` apply; a pointer to load() itself would not carry its
    // default argument.
    connect(m_refresh, &AppIconButton::clicked, this, [this] { load(); });
    header->setActions({ m_badge, back, m_refresh });
    m_scaffold->setHeader(header);
    auto* empty = new EmptyState(
        QStringLiteral("Sem aulas publicadas"), QStringLiteral("Esta trilha ainda não tem aulas disponíveis."));
    empty->setIconName(QStringLiteral("menu_book"));
    m_scaffold->setEmptyState(empty);
    m_body = new QWidget;
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(0, 0, 0, 24);
    m_column->setSpacing(8);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(m_body);
    connect(m_scaffold, &PageScaffold::retryRequested, this, [this] { load(); });
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
}

void AcademyTrackScreen::load(std::function<void()> done)
{
    m_failed = false;
    // The loading state is for a page with no track yet. Later loads, such as the one after a
    // lesson is marked, leave the current tiles in place until the answer comes.
    m_loading = !m_track;
    redraw();
    // Taken after the redraw and before the request, and copied into both callbacks. With loads 4
    // and 5 both out, m_ticket is 5 and only load 5 may change the page.
    const int ticket = ++m_ticket;
    whileAlive(
        this, fetchAcademyTrack(m_trackId),
        [this, ticket, done](AcademyTrackAnswer answer) {
            if (ticket == m_ticket) {
                // All three parts are replaced together, so a certificate from an earlier load
                // goes away if the new answer has none.
                m_track = std::move(answer.track);
                m_lessons = std::move(answer.lessons);
                m_certificate = std::move(answer.certificate);
                m_loading = false;
                redraw();
            }
            // Outside the ticket test on purpose: complete() passes a `done` that clears its busy
            // mark. If a refresh overtook that load and `done` were skipped, the lesson would keep
            // its spinner.
            if (done)
                done();
        },
        [this, ticket, done](std::exception_ptr) {
            if (ticket == m_ticket) {
                // The last track, lessons and certificate stay stored, so a retry shows them again
                // while it reads.
                m_failed = true;
                m_loading = false;
                redraw();
            }
            if (done)
                done();
        });
}

PageStatus AcademyTrackScreen::pageStatus() const { return m_scaffold->status(); }

void AcademyTrackScreen::redraw()
{
    auto* header = static_cast<PageHeader*>(m_scaffold->header());
    const QString name = m_track ? readText(*m_track, u"name") : QString();
    header->setTitle(name.isEmpty() ? QStringLiteral("Trilha") : name);
    // Without a track the percent is 0, which also keeps the badge hidden below.
    const int progress = m_track ? academyProgress(*m_track) : 0;
    m_badge->setLabel(QStringLiteral("%1%").arg(progress));
    m_badge->setTone(progress == 100 ? BadgeTone::success : BadgeTone::gold);
    // Shown from 1 % up, so a track not yet begun has no "0%" badge in the header.
    m_badge->setVisible(progress >= 1);
    m_refresh->setEnabled(!m_loading);
    redrawBody();
    if (m_loading)
        m_scaffold->setStatus(PageStatus::loading);
    else if (m_failed)
        m_scaffold->setStatus(PageStatus::error);
    else
        m_scaffold->setStatus(m_track ? PageStatus::data : PageStatus::empty);
}

// Empties the column and fills it again from the stored state. complete() calls it directly when
// only m_completing has changed, since the header and page status do not depend on that set.
void AcademyTrackScreen::redrawBody()
{
    // A tile's own button may be what redraws.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        // takeAt() removes the item but the widget remains a child of m_body. It is hidden so that
        // it vanishes at once, its name is cleared so that a search by object name finds only the
        // new tiles, and deleteLater() keeps it alive until the running click handler has
        // returned.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setObjectName(QString());
            widget->deleteLater();
        }
        // After takeAt() the caller owns the layout item. Spacings and the stretch have no widget,
        // so for them this is the whole clean-up.
        delete item;
    }
    if (!m_track)
        return;
    if (const int progress = academyProgress(*m_track); progress > 0) {
        m_column->addWidget(progressHeader(progress));
        m_column->addSpacing(8);
    }
    if (m_certificate) {
        m_column->addWidget(certificateCard(*m_certificate));
        m_column->addSpacing(8);
    }
    // Tiles follow the order of the service's answer. The stretch after them takes the spare
    // height, so a short list stays at the top.
    for (const QJsonObject& lesson : m_lessons)
        m_column->addWidget(lessonTile(lesson));
    m_column->addStretch(1);
}

QWidget* AcademyTrackScreen::progressHeader(int progress)
{
    auto* card = new AppSurfaceCard(m_body);
    card->setObjectName(QStringLiteral("academyProgressHeader"));
    card->setPadding(QMargins(16, 16, 16, 16));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    // The count comes from the lessons' own flags and the percent from the track's progress_pct.
    // They are separate figures from the service, and neither is computed from the other.
    row->addWidget(plainLabel(academyCompletedText(m_lessons), "body", content), 1);
    QLabel* percent = plainLabel(QStringLiteral("%1%").arg(progress), "title", content);
    const QColor colour = progress == 100 ? appColors().success : appColors().sage600;
    percent->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(colour.name()));
    row->addWidget(percent);
    column->addLayout(row);
    column->addWidget(makeAcademyProgressBar(progress, content));
    card->setContent(content);
    return card;
}

QWidget* AcademyTrackScreen::certificateCard(const QJsonObject& certificate)
{
    auto* card = new QFrame(m_body);
    card->setObjectName(QStringLiteral("academyCertificate"));
    const QColor green = appColors().success;
    // The rules select by the object name set above, so the two must change together. Both colours
    // go in with one arg() call, and %2 fills the border as well as the label colour.
    card->setStyleSheet(
        QStringLiteral("#academyCertificate { background: %1; border: 1px solid %2; border-radius: 8px; }"
                       "#academyCertificate QLabel { color: %2; border: none; background: transparent; }")
            .arg(appColors().sage50.name(), green.name()));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    auto* award = new QLabel(card);
    award->setPixmap(appIconPixmap(AppIconKind::verified, appColors().gold500, 40));
    row->addWidget(award, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    QLabel* title = plainLabel(QStringLiteral("Certificado emitido"), "body", card);
    title->setStyleSheet(QStringLiteral("font-weight: 700;"));
    texts->addWidget(title);
    // Number and date are each left out when there is no text for them, so the card may hold just
    // its title.
    if (const QString number = readText(certificate, u"certificate_number"); !number.isEmpty()) {
        QLabel* label = plainLabel(number, "small", card);
        label->setObjectName(QStringLiteral("academyCertificateNumber"));
        label->setStyleSheet(QStringLiteral("font-weight: 700; letter-spacing: 1px;"));
        texts->addWidget(label);
    }
    if (const QString issued = academyIssuedText(certificate); !issued.isEmpty())
        texts->addWidget(plainLabel(issued, "small", card));
    row->addLayout(texts, 1);
    return card;
}

QWidget* AcademyTrackScreen::lessonTile(const QJsonObject& lesson)
{
    auto* card = new AppSurfaceCard(m_body);
    card->setObjectName(QStringLiteral("academyLesson"));
    card->setPadding(QMargins(16, 12, 12, 12));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignTop);
    auto* icon = new QLabel(content);
    const QString iconName = academyLessonIcon(readText(lesson, u"type"));
    icon->setObjectName(QStringLiteral("academyLessonIcon"));
    icon->setProperty("iconName", iconName);
    icon->setPixmap(iconPixmap(iconName, appColors().sage600, 20));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* title = makeWrappedLabel(readText(lesson, u"title"), content, "body");
    // Same strict test as in academyCompletedText and lessonButtons, so the struck-out title, the
    // count and the check button agree. A value of 1 or "true" leaves the lesson open in all
    // three.
    const bool completed = lesson.value(u"completed") == QJsonValue(true);
    title->setStyleSheet(completed ? QStringLiteral("font-weight: 600; text-decoration: line-through; color: %1;")
                                         .arg(appColors().inkMuted.name())
                                   : QStringLiteral("font-weight: 600;"));
    texts->addWidget(title);
    if (const QString description = readText(lesson, u"description"); !description.isEmpty()) {
        auto* text = new ElidedLabel(description, content);
        text->setObjectName(QStringLiteral("academyLessonDescription"));
        QFont small = text->font();
        small.setPixelSize(12);
        text->setFont(small);
        text->setColor(appColors().inkMuted);
        text->setMaxLines(2);
        text->setHeightFollowsText(true);
        texts->addWidget(text);
    }
    // A lesson without this key gets no timer row.
    if (lesson.contains(u"duration_min")) {
        auto* duration = new QHBoxLayout;
        duration->setSpacing(4);
        auto* timer = new QLabel(content);
        timer->setObjectName(QStringLiteral("academyLessonTimer"));
        timer->setPixmap(iconPixmap(u"timer", appColors().inkMuted, 14));
        duration->addWidget(timer);
        duration->addWidget(
            plainLabel(QStringLiteral("%1 min").arg(readInt(lesson, u"duration_min")), "muted", content));
        duration->addStretch(1);
        texts->addLayout(duration);
    }
    row->addLayout(texts, 1);
    row->addWidget(lessonButtons(lesson, content), 0, Qt::AlignTop);
    card->setContent(content);
    return card;
}

// Builds the right-hand column of a tile: an open button if there is a link, then exactly one of a
// spinner, a disabled check or the button that marks the lesson.
QWidget* AcademyTrackScreen::lessonButtons(const QJsonObject& lesson, QWidget* parent)
{
    auto* buttons = new QWidget(parent);
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (const QString url = readText(lesson, u"content_url"); !url.isEmpty()) {
        auto* open = new AppIconButton(AppIconKind::openInNew, QStringLiteral("Abrir conteúdo"), buttons);
        // The address is copied into the handler, because the lesson it was read from belongs to
        // m_lessons, which a load replaces.
        connect(open, &AppIconButton::clicked, this, [this, url] { openLinkOrNotice(this, url); });
        column->addWidget(open);
    }
    const QString id = lessonId(lesson);
    // Tested before the completed flag, so the spinner stays until complete() has finished, even
    // if a load in between already reports the lesson as done.
    if (m_completing.contains(id)) {
        auto* busy = new BusySpinner(24, appColors().sage600, buttons);
        busy->setObjectName(QStringLiteral("academyLessonBusy"));
        column->addWidget(busy, 0, Qt::AlignHCenter);
    } else if (lesson.value(u"completed") == QJsonValue(true)) {
        auto* done = new AppIconButton(AppIconKind::check, QStringLiteral("Concluída"), buttons);
        done->setIconName(QStringLiteral("check_circle"));
        done->setIconColor(appColors().success);
        // The check is disabled because it only shows a state; this keeps its success colour
        // instead of the usual disabled look.
        done->setKeepsColorWhenDisabled(true);
        done->setEnabled(false);
        column->addWidget(done);
    } else {
        auto* mark = new AppIconButton(AppIconKind::check, QStringLiteral("Marcar como concluída"), buttons);
        mark->setIconName(QStringLiteral("check_circle_outline"));
        // Captures a copy of the lesson, so the click still has its data after m_lessons has
        // changed.
        connect(mark, &AppIconButton::clicked, this, [this, lesson] { complete(lesson); });
        column->addWidget(mark);
    }
    column->addStretch(1);
    return buttons;
}

void AcademyTrackScreen::complete(const QJsonObject& lesson)
{
    // Taken out first: the lesson passed in lives in the click handler of a button that
    // redrawBody() is about to discard, and only the id is used afterwards.
    const QString id = lessonId(lesson);
    // A second call for the same lesson sends nothing while the first is under way. Other lessons
    // have their own ids and can be marked at the same time.
    if (m_completing.contains(id))
        return;
    m_completing.insert(id);
    // Swaps the mark button for the spinner before the request goes out.
    redrawBody();
    // Ends the busy state on every path. It needs its own redraw because load() draws the new
    // answer while the id is still in the set: the tile shows the spinner first, and only this
    // second pass turns it into the check.
    const auto finished = [this, id] {
        m_completing.remove(id);
        redrawBody();
    };
    // The object answered on success is not used. The track is read again, and the id stays in
    // m_completing until that load ends, so the mark button does not flash up in between.
    whileAlive(
        this, readProvider(academyApiProvider).completeAcademyLesson(id),
        [this, finished](QJsonObject) { load(finished); },
        [this, finished](std::exception_ptr error) {
            // A clear refusal changes nothing on the service, so the tile just gets its button
            // back; a lost answer goes through load() first.
            AppNotice::info(
                this, refusedOrUnconfirmed(error, QStringLiteral("Não foi possível marcar a aula como concluída.")));
            // The lesson may be marked though the answer was lost: the track read again shows what is stored.
            if (isOutcomeUnknown(error))
                load(finished);
            else
                finished();
        });
}

} // namespace oravela

#include "moc_academy_track_screen.cpp"
