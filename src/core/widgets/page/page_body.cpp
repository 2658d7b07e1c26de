#include "core/widgets/page/page_body.h"

#include "core/async/while_alive.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_scroll_area.h"
#include "core/widgets/page/page_top_shadow.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QWheelEvent>

namespace oravela {

namespace {

// A wheel pulled this far (two notches) at the top of the page asks for a refresh.
constexpr int pullToRefreshDelta = 240;
constexpr int refreshIndicatorSize = 28;

QScrollArea* makeVerticalScrollArea(QWidget* parent)
{
    auto* area = new PageScrollArea(parent);
    area->setObjectName(QStringLiteral("pageBodyScroll"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

QScrollArea* makeContentScrollArea(QWidget* parent)
{
    QScrollArea* area = makeVerticalScrollArea(parent);
    // "Always scrollable": the bar stays even when the content fits, so the layout does not jump.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->hide();
    return area;
}

// Parts of the body survive a rebuild: they go back to the body, hidden, before their wrapper dies.
// A part not shown is hidden even when it already belongs to the body: taken out of the stack, it would
// otherwise stay drawn under the part that replaced it.
void keep(QWidget* part, QWidget* body)
{
    if (!part)
        return;
    if (part->parentWidget() != body)
        part->setParent(body);
    part->hide();
}

QAbstractScrollArea* firstVerticalScrollArea(QWidget* root)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(root))
        return area;
    for (auto* area : root->findChildren<QAbstractScrollArea*>()) {
        if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            return area;
    }
    return nullptr;
}

} // namespace

PageBody::PageBody(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
    , m_shadow(new PageTopShadow(this))
    , m_refreshIndicator(new BusySpinner(refreshIndicatorSize, currentAccent().primary, this))
{
    setObjectName(QStringLiteral("pageBody"));
    m_refreshIndicator->hide();
    rebuild();
}

PageBody::~PageBody() = default;

void PageBody::setStatus(PageStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    m_pull = 0;
    updateScrolled(false);
    rebuild();
    // Content shown again after another status starts at its top, as when it first came.
    if (m_contentArea && m_shown == m_contentArea)
        m_contentArea->verticalScrollBar()->setValue(m_contentArea->verticalScrollBar()->minimum());
}

void PageBody::setContent(QWidget* content)
{
    if (content == m_content)
        return;
    delete m_content;
    m_content = content;
    if (content) {
        // Straight into the scroll area it is shown in: each move styles the whole tree again.
        if (m_scrollable)
            contentArea()->setWidget(content);
        else if (content->parentWidget() != this)
            content->setParent(this);
        content->setContentsMargins(m_padding);
    }
    rebuild();
}

void PageBody::setLoading(QWidget* loading)
{
    if (m_loading && m_loading != loading)
        delete m_loading;
    m_customLoading = loading;
    m_loading = loading;
    if (loading)
        loading->setParent(this);
    rebuild();
}

void PageBody::setEmptyState(EmptyState* empty)
{
    if (m_empty && m_empty != empty)
        delete m_empty;
    m_customEmpty = empty;
    m_empty = empty;
    if (empty)
        empty->setParent(this);
    rebuild();
}

void PageBody::setErrorMessage(const QString& message)
{
    m_errorMessage = message;
    if (m_error)
        m_error->setMessage(message.isEmpty() ? defaultErrorMessage : message);
}

void PageBody::setScrollable(bool scrollable)
{
    if (scrollable == m_scrollable)
        return;
    m_scrollable = scrollable;
    rebuild();
}

void PageBody::setOnRefresh(RefreshCallback onRefresh) { m_onRefresh = std::move(onRefresh); }

void PageBody::setContentPadding(const QMargins& padding)
{
    if (padding == m_padding)
        return;
    m_padding = padding;
    if (m_content)
        m_content->setContentsMargins(padding);
    if (m_loading)
        m_loading->setContentsMargins(padding);
}

bool PageBody::isRefreshOffered() const
{
    return m_onRefresh && (m_scrollable || (m_pullOnOwnScroller && m_watched))
        && (m_status == PageStatus::data || m_status == PageStatus::empty);
}

void PageBody::refresh()
{
    if (!isRefreshOffered() || m_refreshing)
        return;
    m_refreshing = true;
    placeOverlays();
    m_refreshIndicator->show();
    m_refreshIndicator->raise();
    const auto done = [this] {
        m_refreshing = false;
        m_refreshIndicator->hide();
    };
    // The page's refresh callback reports its own failures (a notice or the error state); the body only
    // has to stop the indicator either way.
    whileAlive(this, m_onRefresh(), done, [done](const std::exception_ptr&) { done(); });
}

QWidget* PageBody::currentWidget() const { return m_shown; }

QAbstractScrollArea* PageBody::outerScrollArea() const { return m_watched; }

double PageBody::topShadowOpacity() const { return m_shadow->opacity(); }

// Shows the part of the current status, wrapped in a scroll area where the body scrolls.
void PageBody::rebuild()
{
    while (QLayoutItem* item = m_stack->takeAt(0))
        delete item;
    // Without content the area stays, hidden: the next content may be being built in it.
    if (!m_scrollable || (m_content && m_contentArea && m_contentArea->widget() != m_content))
        releaseContentArea();
    if (!m_scrollable) {
        releaseArea(m_emptyArea, m_empty);
        releaseArea(m_errorArea, m_error);
    }
    QWidget* previous = m_shown;
    // Content and placeholders that stay in their scroll areas are kept with them.
    QWidget* content = m_contentArea ? static_cast<QWidget*>(m_contentArea) : m_content.data();
    QWidget* empty = placeholderPart(m_emptyArea, m_empty);
    QWidget* error = placeholderPart(m_errorArea, m_error);
    // An area whose placeholder was replaced is hidden too, until it holds the new one.
    for (QWidget* part : { content, m_loading.data(), empty, error, static_cast<QWidget*>(m_emptyArea),
             static_cast<QWidget*>(m_errorArea) })
        keep(part, this);
    if (previous && previous != content && previous != m_loading && previous != empty && previous != error
        && previous != m_emptyArea && previous != m_errorArea)
        delete previous;

    QWidget* shown = nullptr;
    switch (m_status) {
    case PageStatus::data:
        shown = wrapContent();
        break;
    case PageStatus::loading:
        if (!m_loading)
            m_loading = new LoadingState(this);
        m_loading->setContentsMargins(m_padding);
        shown = m_loading;
        break;
    case PageStatus::empty:
        if (!m_empty)
            m_empty = new EmptyState(defaultEmptyTitle, {}, PageStateIconKind::inbox, this);
        shown = fill(m_empty, m_emptyArea);
        break;
    case PageStatus::error:
        if (!m_error) {
            m_error = new ErrorState({}, this);
            connect(m_error, &ErrorState::retryRequested, this, &PageBody::retryRequested);
        }
        m_error->setMessage(m_errorMessage.isEmpty() ? defaultErrorMessage : m_errorMessage);
        shown = fill(m_error, m_errorArea);
        break;
    }
    m_shown = shown;
    m_stack->addWidget(shown);
    m_stack->setCurrentWidget(shown);
    shown->show();
    watchScrolling();
    placeOverlays();
}

QWidget* PageBody::wrapContent()
{
    QWidget* content = m_content ? m_content.data() : new QWidget(this);
    if (!m_scrollable)
        return content;
    if (!m_content) {
        QScrollArea* area = makeContentScrollArea(this);
        area->setWidget(content);
        content->show();
        return area;
    }
    QScrollArea* area = contentArea();
    if (area->widget() != content)
        area->setWidget(content);
    content->show();
    return area;
}

QWidget* PageBody::contentParent() { return m_scrollable ? contentArea()->viewport() : this; }

QScrollArea* PageBody::contentArea()
{
    if (!m_contentArea)
        m_contentArea = makeContentScrollArea(this);
    return m_contentArea;
}

// The content leaves its scroll area for the body (a body no longer scrolling), and the area goes.
void PageBody::releaseContentArea() { releaseArea(m_contentArea, m_content); }

// In a scrolling body the placeholders fill the viewport (and stay centred) inside their own scroll area, which
// they then never leave while the body scrolls: moved out and back at each change of status, a placeholder would
// be styled twice each time.
QWidget* PageBody::fill(QWidget* placeholder, QPointer<QScrollArea>& area)
{
    if (!m_scrollable)
        return placeholder;
    if (!area)
        area = makeVerticalScrollArea(this);
    if (area->widget() != placeholder)
        area->setWidget(placeholder);
    placeholder->show();
    return area;
}

QWidget* PageBody::placeholderPart(const QPointer<QScrollArea>& area, QWidget* placeholder) const
{
    return area && placeholder && area->widget() == placeholder ? static_cast<QWidget*>(area) : placeholder;
}

// The body takes back what `area` holds of `held`, and the area goes.
void PageBody::releaseArea(QPointer<QScrollArea>& area, QWidget* held)
{
    if (!area)
        return;
    if (held && area->widget() == held) {
        area->takeWidget();
        held->setParent(this);
    }
    delete area;
}

void PageBody::watchScrolling()
{
    if (m_watched) {
        m_watched->verticalScrollBar()->disconnect(this);
        m_watched->viewport()->removeEventFilter(this);
    }
    m_watched = m_shown ? firstVerticalScrollArea(m_shown) : nullptr;
    if (!m_watched)
        return;
    QScrollBar* bar = m_watched->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { updateScrolled(value > bar->minimum()); });
    m_watched->viewport()->installEventFilter(this);
    updateScrolled(bar->value() > bar->minimum());
}

void PageBody::updateScrolled(bool scrolled)
{
    if (scrolled == m_scrolled)
        return;
    m_scrolled = scrolled;
    m_shadow->setShown(scrolled);
    Q_EMIT scrolledChanged(scrolled);
}

bool PageBody::eventFilter(QObject* watched, QEvent* event)
{
    // The event type first: the viewport still sends events while the scroll area is being destroyed.
    if (event->type() == QEvent::Wheel && m_watched && watched == m_watched->viewport())
        handleWheelPull(event);
    return QWidget::eventFilter(watched, event);
}

// The desktop form of pull-to-refresh: the wheel keeps turning upwards while the page is at its top.
bool PageBody::handleWheelPull(QEvent* event)
{
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QScrollBar* bar = m_watched->verticalScrollBar();
    if (!isRefreshOffered() || bar->value() > bar->minimum() || wheel->angleDelta().y() <= 0) {
        m_pull = 0;
        return false;
    }
    m_pull += wheel->angleDelta().y();
    if (m_pull < pullToRefreshDelta)
        return false;
    m_pull = 0;
    refresh();
    return true;
}

void PageBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

void PageBody::placeOverlays()
{
    m_shadow->setGeometry(0, 0, width(), PageTopShadow::height);
    m_shadow->show();
    m_shadow->raise();
    m_refreshIndicator->move((width() - refreshIndicatorSize) / 2, 12);
    m_refreshIndicator->raise();
}

} // namespace oravela

#include "moc_page_body.cpp"
