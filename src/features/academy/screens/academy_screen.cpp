/*
 * Shows the learning tracks as a column of cards and emits a path when one is clicked. The
 * constructor builds the fixed frame once and then calls load(), which reads the tracks and keeps
 * them in m_tracks. Every change of state goes through redraw(), which rebuilds the cards from
 * m_tracks and picks the page status from m_loading, m_failed and whether the list is empty. Loads
 * may overlap, so m_ticket decides whose answer counts.
 */
#include "features/academy/screens/academy_screen.h"

#include "core/api/academy/academy_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/layout_items.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/academy/models/academy_labels.h"
#include "features/academy/screens/academy_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace oravela {

AcademyScreen::AcademyScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("academyScreen"));
    // Must come before load(), whose first redraw() already uses the scaffold, the count, the
    // refresh button and the list column.
    build();
    load();
}

void AcademyScreen::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new PageScaffold(this);
    layout->addWidget(m_scaffold);
    auto* header = new PageHeader(QStringLiteral("Academia"));
    header->setSubtitle(QStringLiteral("Aprenda a usar todos os recursos do Oravela."));
    // Built once: a refresh button made again on each redraw would go away under the click that pressed it.
    m_count = new CountBadge(0, QStringLiteral("trilha"), QStringLiteral("trilhas"), BadgeTone::sage);
    m_refresh = new AppIconButton(AppIconKind::refresh, QStringLiteral("Atualizar"));
    connect(m_refresh, &AppIconButton::clicked, this, &AcademyScreen::load);
    header->setActions({ m_count, m_refresh });
    m_scaffold->setHeader(header);
    auto* empty = new EmptyState(QStringLiteral("Nenhuma trilha disponível"),
        QStringLiteral("Novos conteúdos de aprendizado serão publicados em breve."));
    empty->setIconName(QStringLiteral("school"));
    m_scaffold->setEmptyState(empty);
    m_list = new QWidget;
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 0, 24);
    m_listColumn->setSpacing(12);
    m_scaffold->setScrollable(true);
    m_scaffold->setContent(m_list);
    connect(m_scaffold, &PageScaffold::retryRequested, this, &AcademyScreen::load);
    // The task ends once load() has started the read, without waiting for the answer; the
    // callbacks in load() redraw when it comes.
    m_scaffold->setOnRefresh([this]() -> QCoro::Task<> {
        load();
        co_return;
    });
}

void AcademyScreen::load()
{
    m_failed = false;
    // Only a screen with no tracks shows the loading state. With tracks already held, the old
    // cards stay up while the new list is read.
    m_loading = m_tracks.isEmpty();
    redraw();
    // Each load takes a fresh number and its callbacks remember it, so they can tell whether a
    // later load has started since.
    const int ticket = ++m_ticket;
    whileAlive(
        this, readProvider(academyApiProvider).getAcademyTracks(),
        [this, ticket](JsonList tracks) {
            // If load 1 is still out when a refresh starts load 2, m_ticket is 2 and the answer to
            // load 1 is dropped, even when it arrives last.
            if (ticket != m_ticket)
                return;
            m_tracks = std::move(tracks);
            m_loading = false;
            redraw();
        },
        [this, ticket](std::exception_ptr) {
            // A late failure is dropped in the same way, so it cannot put an error over the result
            // of a newer load.
            if (ticket != m_ticket)
                return;
            // m_tracks is kept. A retry then clears m_failed and shows the old cards again at
            // once, with the loading state used only if there were none.
            m_failed = true;
            m_loading = false;
            redraw();
        });
}

PageStatus AcademyScreen::pageStatus() const { return m_scaffold->status(); }

void AcademyScreen::redraw()
{
    m_count->setLabel(
        CountBadge::countLabel(int(m_tracks.size()), QStringLiteral("trilha"), QStringLiteral("trilhas")));
    // Disabled only during a load that shows the loading state. During a re-read over existing
    // cards it stays enabled, which is one way two loads can overlap.
    m_refresh->setEnabled(!m_loading);
    // Cards are not updated in place: the column is emptied, its trailing stretch included, and
    // filled again from m_tracks.
    deleteLayoutItems(m_listColumn);
    for (const QJsonObject& track : m_tracks)
        m_listColumn->addWidget(card(track));
    m_listColumn->addStretch(1);
    // Loading is tested first and failure second, so an empty list means "no tracks" only after a
    // read that succeeded.
    if (m_loading)
        m_scaffold->setStatus(PageStatus::loading);
    else if (m_failed)
        m_scaffold->setStatus(PageStatus::error);
    else
        m_scaffold->setStatus(m_tracks.isEmpty() ? PageStatus::empty : PageStatus::data);
}

QWidget* AcademyScreen::card(const QJsonObject& track)
{
    auto* card = new AppSurfaceCard(m_list);
    card->setObjectName(QStringLiteral("academyTrackCard"));
    card->setPadding(QMargins(16, 16, 16, 16));
    card->setTappable(true);
    card->setFocusPolicy(Qt::StrongFocus);
    // An id of "7" gives "/academia/7". The handler below keeps its own copy of the path, so a
    // click does not depend on m_tracks, which a load may have replaced.
    const QString path = QStringLiteral("/academia/") + jsonIdAsString(track.value(u"id")).value_or(QString());
    connect(card, &AppSurfaceCard::clicked, this, [this, path] { emit navigationRequested(path); });
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->addWidget(makeWrappedLabel(readText(track, u"name"), content, "title"), 1);
    const AcademyBadge badge = academyTrackBadge(track);
    top->addWidget(new StatusBadge(badge.text, badge.tone), 0, Qt::AlignTop);
    column->addLayout(top);
    if (const QString description = readText(track, u"description"); !description.isEmpty()) {
        auto* text = new ElidedLabel(description, content);
        text->setObjectName(QStringLiteral("academyTrackDescription"));
        text->setColor(appColors().inkMuted);
        text->setMaxLines(2);
        text->setHeightFollowsText(true);
        column->addWidget(text);
    }
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    auto* book = new QLabel(content);
    book->setObjectName(QStringLiteral("academyTrackBook"));
    book->setPixmap(themedIcon(u"menu_book", appColors().inkMuted).pixmap(16, 16));
    bottom->addWidget(book);
    auto* lessons = new QLabel(academyLessonCountText(readInt(track, u"lesson_count")), content);
    // Plain text keeps QLabel from guessing that its text is rich text.
    lessons->setTextFormat(Qt::PlainText);
    lessons->setProperty("textRole", QStringLiteral("caption"));
    bottom->addWidget(lessons);
    bottom->addStretch(1);
    auto* arrow = new QLabel(content);
    arrow->setPixmap(appIconPixmap(AppIconKind::arrowForward, appColors().sage600, 18));
    bottom->addWidget(arrow);
    column->addLayout(bottom);
    // A track at 0 % gets no bar at all, rather than an empty one.
    if (const int progress = academyProgress(track); progress > 0)
        column->addWidget(makeAcademyProgressBar(progress, content));
    card->setContent(content);
    return card;
}

} // namespace oravela

#include "moc_academy_screen.cpp"
