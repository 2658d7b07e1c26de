#include "core/widgets/notices/app_notice_host.h"

#include "core/state/provider_scope.h"
#include "core/widgets/foundation/floating_clearance.h"
#include "core/widgets/notices/app_notice_card.h"
#include "core/widgets/notices/app_notice_clock.h"
#include "core/widgets/notices/app_overlay.h"

#include <QEvent>
#include <QTimer>

#include <algorithm>

namespace oravela {

namespace {

constexpr int edgeMargin = 16;
constexpr int noticeSpacing = 8;
constexpr int maxCardWidth = 460;
constexpr double hiddenShift = 0.35;

std::unique_ptr<AppNoticeClock> ownClockUnlessScoped()
{
    return ProviderScope::hasCurrent() ? nullptr : std::make_unique<AppNoticeClock>();
}

// Cards go later in the loop: the card may be the sender of the signal that led here.
void discard(AppNoticeCard* card)
{
    if (!card)
        return;
    card->hide();
    card->deleteLater();
}

} // namespace

AppNoticeHost::AppNoticeHost(AppOverlay& overlay)
    : QWidget(&overlay)
    , m_overlay(overlay)
    , m_ownClock(ownClockUnlessScoped())
    , m_clock(m_ownClock ? *m_ownClock : readProvider(appNoticeClockProvider))
{
    setObjectName(QStringLiteral("appNoticeHost"));
    connect(&overlay, &AppOverlay::resized, this, &AppNoticeHost::place);
    overlay.addLayer(this);
    place();
}

AppNoticeHost::~AppNoticeHost() = default;

AppNoticeHost& AppNoticeHost::of(AppOverlay& overlay)
{
    if (auto* host = overlay.findChild<AppNoticeHost*>(QString(), Qt::FindDirectChildrenOnly))
        return *host;
    return *new AppNoticeHost(overlay);
}

std::chrono::milliseconds AppNoticeHost::defaultDuration(AppNoticeType type)
{
    return type == AppNoticeType::error ? std::chrono::seconds(6) : std::chrono::seconds(4);
}

int AppNoticeHost::add(const QString& message, AppNoticeType type, const AppNoticeOptions& options, QWidget* over)
{
    replaceTopic(options.topic);
    if (over)
        showOver(over);
    const int id = m_nextId++;
    Notice notice { id, message, type, options.duration.value_or(defaultDuration(type)), options.actionLabel,
        options.onAction, true, options.topic };

    auto* card = new AppNoticeCard(type, message, options.actionLabel, cardParent());
    connect(card, &AppNoticeCard::closeClicked, this, [this, id] { dismiss(id); });
    connect(card, &AppNoticeCard::actionClicked, this, [this, id] { runAction(id); });
    connect(card, &AppNoticeCard::progressChanged, this, &AppNoticeHost::place);
    m_entries.push_back({ std::move(notice), card });

    // The fifth notice pushes the oldest out at once, without its exit animation.
    if (m_entries.size() > std::size_t(maxNotices)) {
        discard(m_entries.front().card);
        m_entries.erase(m_entries.begin());
    }
    card->show();
    raise();
    if (m_stage)
        m_stage->raise();
    place();
    // Every card enters with its animation, from the next turn of the loop on.
    QTimer::singleShot(0, card, &AppNoticeCard::animateIn);
    m_clock.singleShot(m_entries.back().notice.duration, this, [this, id] { dismiss(id); });
    return id;
}

// The older notice of the same action goes at once: two cards must not tell different outcomes of one save.
void AppNoticeHost::replaceTopic(const QString& topic)
{
    if (topic.isEmpty())
        return;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->notice.topic == topic) {
            discard(it->card);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void AppNoticeHost::withdraw(const QString& topic)
{
    QList<int> ids;
    for (const Entry& entry : m_entries) {
        if (!topic.isEmpty() && entry.notice.topic == topic)
            ids.append(entry.notice.id);
    }
    for (const int id : ids)
        dismiss(id);
}

QWidget* AppNoticeHost::shownIn() const { return m_stageWindow ? m_stageWindow.data() : m_overlay.window(); }

QWidget* AppNoticeHost::cardParent() { return m_stage ? m_stage.data() : this; }

// A dialog is a window of its own over the main one: the cards go into a layer at its top, or they would
// be drawn beneath it.
void AppNoticeHost::showOver(QWidget* window)
{
    if (window == m_stageWindow)
        return;
    bringCardsBack();
    m_stageWindow = window;
    m_stage = new QWidget(window);
    m_stage->setObjectName(QStringLiteral("appNoticeStage"));
    window->installEventFilter(this);
    for (const Entry& entry : m_entries) {
        if (entry.card) {
            entry.card->setParent(m_stage);
            entry.card->show();
        }
    }
    m_stage->show();
    m_stage->raise();
}

void AppNoticeHost::bringCardsBack()
{
    if (m_stageWindow)
        m_stageWindow->removeEventFilter(this);
    for (const Entry& entry : m_entries) {
        if (entry.card && entry.card->parentWidget() != this) {
            entry.card->setParent(this);
            entry.card->show();
        }
    }
    if (m_stage)
        m_stage->deleteLater();
    m_stage = nullptr;
    m_stageWindow = nullptr;
    place();
}

bool AppNoticeHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_stageWindow) {
        if (event->type() == QEvent::Resize)
            place();
        // Closing, the dialog hands the cards still showing back to the main window.
        if (event->type() == QEvent::Hide)
            bringCardsBack();
    }
    return QWidget::eventFilter(watched, event);
}

void AppNoticeHost::dismiss(int id)
{
    Entry* entry = find(id);
    if (!entry || !entry->notice.visible)
        return;
    entry->notice.visible = false;
    if (entry->card)
        entry->card->animateOut();
    m_clock.singleShot(removalDelay, this, [this, id] { remove(id); });
}

void AppNoticeHost::runAction(int id)
{
    Entry* entry = find(id);
    // A second press while the card leaves runs nothing: the action (a retried save) goes once.
    if (!entry || !entry->notice.visible)
        return;
    // Copied first: dismissing may be followed by the removal of the entry.
    const std::function<void()> action = entry->notice.onAction;
    dismiss(id);
    if (action)
        action();
}

void AppNoticeHost::remove(int id)
{
    const auto it
        = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& entry) { return entry.notice.id == id; });
    if (it == m_entries.end())
        return;
    discard(it->card);
    m_entries.erase(it);
    place();
}

AppNoticeHost::Entry* AppNoticeHost::find(int id)
{
    const auto it
        = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& entry) { return entry.notice.id == id; });
    return it == m_entries.end() ? nullptr : &*it;
}

std::vector<AppNoticeHost::Notice> AppNoticeHost::notices() const
{
    std::vector<Notice> all;
    for (const Entry& entry : m_entries)
        all.push_back(entry.notice);
    return all;
}

AppNoticeCard* AppNoticeHost::cardOf(int id) const
{
    for (const Entry& entry : m_entries) {
        if (entry.notice.id == id)
            return entry.card;
    }
    return nullptr;
}

void AppNoticeHost::place()
{
    QWidget* area = m_stageWindow ? m_stageWindow.data() : static_cast<QWidget*>(&m_overlay);
    const int margin = AppNoticeCard::shadowMargin;
    const int frameWidth = std::min(maxCardWidth, area->width() - 2 * edgeMargin);
    const int width = std::max(0, frameWidth) + 2 * margin;
    int cursor = margin; // top of the next frame inside the layer
    bool any = false;
    for (const Entry& entry : m_entries) {
        if (!entry.card)
            continue;
        const int frameHeight = entry.card->frameHeightForWidth(width);
        const int shift = int(hiddenShift * frameHeight * (1.0 - entry.card->progress()));
        entry.card->setGeometry(0, cursor - margin - shift, width, frameHeight + 2 * margin);
        cursor += frameHeight + noticeSpacing;
        any = true;
    }
    const int height = any ? cursor - noticeSpacing + margin : 0;
    const QRect top((area->width() - width) / 2, edgeMargin - margin, width, height);
    // The stack moves down off the controls at the top of the window or dialog (the kit's floating rule).
    const QRect layer = any
        ? placeClearOf(area, area, { .wanted = top, .bounds = area->rect(), .slides = { FloatingSlide::down } },
            { m_stage.data(), this })
        : top;
    watchSurface(area, any);
    if (m_stage) {
        m_stage->setGeometry(layer);
        // The overlay's layer holds no card meanwhile and must not take clicks.
        setGeometry(QRect(layer.topLeft(), QSize(0, 0)));
        return;
    }
    setGeometry(layer);
}

void AppNoticeHost::watchSurface(QWidget* area, bool any)
{
    if (!any) {
        m_watch.reset();
        return;
    }
    if (m_watch && m_watch->surface() == area)
        return;
    m_watch = std::make_unique<FloatingSurfaceWatch>(area);
    m_watch->ignore(this);
    if (m_stage)
        m_watch->ignore(m_stage);
    connect(m_watch.get(), &FloatingSurfaceWatch::changed, this, &AppNoticeHost::place);
}

} // namespace oravela

#include "moc_app_notice_host.cpp"
