/*
 * Stacks header box, gap, toolbar box, gap and body vertically and works out the paddings around
 * them. Part and spacing setters, resizes and scroll changes end in applyLayout, which takes its
 * targets from basePadding and m_scrolled and either sets them at once or starts the two
 * animations. Those feed setTopPadding and setGapHeight, which record the value now shown so that
 * the next change starts from it. Content, status and refresh calls are passed on to PageBody.
 */
#include "core/widgets/page/page_scaffold.h"

#include "core/theme/app_breakpoints.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/page/page_gutter_scope.h"

#include <QVBoxLayout>
#include <QVariantAnimation>

namespace oravela {

namespace {

constexpr int fadeMs = 150;

// The box starts hidden, so an absent header or toolbar takes no room in the page until
// replacePart shows it.
QWidget* makeBox(QWidget* parent, const char* name)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    box->hide();
    return box;
}

QWidget* makeGap(QWidget* parent)
{
    auto* gap = new QWidget(parent);
    gap->setFixedHeight(0);
    return gap;
}

QVariantAnimation* makeAnimation(QObject* parent)
{
    auto* animation = new QVariantAnimation(parent);
    animation->setDuration(fadeMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    return animation;
}

// Moves a value to `to`, over the animation or at once; `apply` sets it.
template <typename Apply> void animateTo(QVariantAnimation* animation, int from, int to, bool animate, Apply apply)
{
    // Stopping first keeps a fade still running from overwriting the value applied or animated
    // below.
    animation->stop();
    if (!animate || from == to) {
        apply(to);
        return;
    }
    // From here the value arrives through the valueChanged connections made in the constructor,
    // not through `apply`.
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->start();
}

} // namespace

PageScaffold::PageScaffold(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_body(new PageBody(this))
    , m_topAnimation(makeAnimation(this))
    , m_gapAnimation(makeAnimation(this))
{
    setObjectName(QStringLiteral("pageScaffold"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_headerBox = makeBox(this, "pageHeaderBox");
    m_toolbarGap = makeGap(this);
    m_toolbarBox = makeBox(this, "pageToolbarBox");
    m_bodyGapBox = makeGap(this);
    m_layout->addWidget(m_headerBox);
    m_layout->addWidget(m_toolbarGap);
    m_layout->addWidget(m_toolbarBox);
    m_layout->addWidget(m_bodyGapBox);
    // The stretch of 1 gives the body the height that the boxes and gaps leave over.
    m_layout->addWidget(m_body, 1);
    connect(m_topAnimation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setTopPadding(value.toInt()); });
    connect(m_gapAnimation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setGapHeight(value.toInt()); });
    connect(m_body, &PageBody::retryRequested, this, &PageScaffold::retryRequested);
    connect(m_body, &PageBody::scrolledChanged, this, &PageScaffold::onScrolledChanged);
    // Must come after the boxes and gaps exist, since applyLayout dereferences them. It also
    // replaces the -1 starting values of m_topPadding and m_gap.
    applyLayout(false);
}

PageScaffold::~PageScaffold() = default;

void PageScaffold::setHeader(QWidget* header) { replacePart(m_header, header, m_headerBox); }

void PageScaffold::setToolbar(QWidget* toolbar) { replacePart(m_toolbar, toolbar, m_toolbarBox); }

void PageScaffold::replacePart(QPointer<QWidget>& slot, QWidget* part, QWidget* box)
{
    // Setting the same widget again must not delete it, as it is added to the box just below.
    if (slot != part)
        delete slot;
    slot = part;
    // The layout reparents the part to the box, which owns it from then on.
    if (part)
        box->layout()->addWidget(part);
    box->setVisible(part != nullptr);
    // The toolbar gap depends on both parts being present, so adding or removing either one
    // changes the spacing.
    applyLayout(false);
}

void PageScaffold::setContent(QWidget* content) { m_body->setContent(content); }

QWidget* PageScaffold::contentParent() { return m_body->contentParent(); }

void PageScaffold::setLoading(QWidget* loading) { m_body->setLoading(loading); }

void PageScaffold::setEmptyState(EmptyState* empty) { m_body->setEmptyState(empty); }

// A new status starts at the top: the tightened paddings go back at once, without animation.
void PageScaffold::setStatus(PageStatus status)
{
    if (status == m_body->status())
        return;
    // m_scrolled is cleared before applyLayout so that the targets are the unscrolled ones. If the
    // body later reports false as well, onScrolledChanged sees no change and does not emit the
    // signal a second time.
    if (m_scrolled) {
        m_scrolled = false;
        applyLayout(false);
        Q_EMIT scrolledChanged(false);
    }
    m_body->setStatus(status);
}

PageStatus PageScaffold::status() const { return m_body->status(); }

void PageScaffold::setErrorMessage(const QString& message) { m_body->setErrorMessage(message); }

void PageScaffold::setOnRefresh(std::function<QCoro::Task<>()> onRefresh)
{
    m_body->setOnRefresh(std::move(onRefresh));
}

void PageScaffold::setScrollable(bool scrollable) { m_body->setScrollable(scrollable); }

void PageScaffold::setPadding(std::optional<QMargins> padding)
{
    // std::nullopt brings back the padding that follows the width.
    m_padding = padding;
    applyLayout(false);
}

void PageScaffold::setBodyGap(int gap)
{
    m_bodyGap = gap;
    applyLayout(false);
}

QMargins PageScaffold::basePadding() const { return m_padding.value_or(paddingForWidth(width())); }

int PageScaffold::targetTopPadding() const
{
    const int top = basePadding().top();
    if (!m_scrolled)
        return top;
    // With the responsive paddings, a top of 24 or 16 tightens to 12 and the compact 12 tightens
    // to 8.
    return top > 12 ? 12 : 8;
}

int PageScaffold::targetToolbarGap() const
{
    // The gap separates two parts, so it collapses to 0 when either is missing.
    if (!m_header || !m_toolbar)
        return 0;
    return m_scrolled ? 8 : 16;
}

int PageScaffold::targetBodyGap() const { return m_scrolled ? 4 : m_bodyGap; }

QMargins PageScaffold::paddingForWidth(int width)
{
    if (width < AppBreakpoints::compactBelow)
        return { 8, 12, 8, 12 };
    if (width >= AppBreakpoints::wideFrom)
        return { 24, 24, 24, 24 };
    return { 16, 16, 16, 16 };
}

QMargins PageScaffold::paddingOf(const QWidget* context, std::optional<int> width)
{
    // value_or evaluates its argument first, so the window width of `context` is looked up even
    // when `width` is given.
    return paddingForWidth(width.value_or(AppBreakpoints::screenWidth(context)));
}

int PageScaffold::horizontalGutter(const QWidget* context) { return paddingOf(context).left(); }

void PageScaffold::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize jumps straight to the targets, ending any fade in progress.
    applyLayout(false);
}

void PageScaffold::onScrolledChanged(bool scrolled)
{
    if (scrolled == m_scrolled)
        return;
    m_scrolled = scrolled;
    applyLayout(true);
    Q_EMIT scrolledChanged(scrolled);
}

void PageScaffold::applyLayout(bool animate)
{
    const QMargins padding = basePadding();
    // The side padding goes inside the boxes and the body, not on the outer layout, so the body
    // keeps the full page width and its content can reach into the gutter.
    m_headerBox->layout()->setContentsMargins(padding.left(), 0, padding.right(), 0);
    m_toolbarBox->layout()->setContentsMargins(padding.left(), 0, padding.right(), 0);
    // This gap changes at once even when `animate` is true; the top padding and the body gap are
    // the ones that move gradually.
    m_toolbarGap->setFixedHeight(targetToolbarGap());
    m_body->setContentPadding({ padding.left(), 0, padding.right(), padding.bottom() });
    PageGutterScope::publish(this, padding.left());
    animateTo(m_topAnimation, m_topPadding, targetTopPadding(), animate, [this](int value) { setTopPadding(value); });
    animateTo(m_gapAnimation, m_gap, targetBodyGap(), animate, [this](int value) { setGapHeight(value); });
}

void PageScaffold::setTopPadding(int value)
{
    m_topPadding = value;
    m_layout->setContentsMargins(0, value, 0, 0);
}

void PageScaffold::setGapHeight(int value)
{
    m_gap = value;
    m_bodyGapBox->setFixedHeight(value);
}

} // namespace oravela

#include "moc_page_scaffold.cpp"
