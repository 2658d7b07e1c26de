/*
 * Shows a list of images one at a time, with zoom, stepping and optional footer parts. Each change
 * of image goes through showIndex(), which stores the index, updates the arrows, loads the image
 * and then emits currentChanged. Loading takes the item's own bytes, a cached image or a request
 * to the cache, and ends in showLoaded() or a message; both are pages of one stack. m_waitingFor
 * ties a pending request to the image on screen, and the header is refreshed from whichever page
 * is current.
 */
#include "core/widgets/files/image_viewer_dialog.h"

#include "core/api/api_config.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/files/zoomable_image_view.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/network_image_cache.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// Zooming out multiplies by the inverse, 1 / 1.25 = 0.8, so one step in and one step out cancel
// each other: 1.25 × 0.8 = 1.
constexpr qreal kZoomStep = 1.25;

QUrl apiOrigin()
{
    // Falls back to the default configuration so the viewer also works where no provider scope has
    // been set up.
    return ProviderScope::hasCurrent() ? readProvider(apiConfigProvider).origin : defaultApiConfig().origin;
}

AppIconButton* headerIcon(AppIconKind kind, const QString& tip, const char* name, QWidget* parent)
{
    auto* button = new AppIconButton(kind, tip, parent, 20, 36);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

std::optional<QUrl> viewableImageUrl(const QUrl& url) { return fetchableImageAddress(url, apiOrigin()); }

ImageViewerDialog::ImageViewerDialog(QWidget* context, QList<ImageViewerItem> items, int current)
    : AppDialog(dialogParentFor(context))
    , m_items(std::move(items))
{
    setObjectName(QStringLiteral("imageViewerDialog"));
    const QWidget* window = dialogParentFor(context);
    // Without a parent window there is nothing to measure against, so a fixed room of 1024 × 700
    // stands in.
    const QSize room = window ? window->size() : QSize(1024, 700);
    resize(int(DialogMetrics::dialogWidth(room.width(), 1000)),
        int(DialogMetrics::dialogHeight(room.height(), room.width(), 0.9)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(8);
    column->addWidget(buildHeader());
    column->addWidget(buildBody(), 1);
    addKeys();
    if (NetworkImageCache* cache = currentImageCache())
        connect(cache, &NetworkImageCache::imageReady, this, &ImageViewerDialog::onRemoteReady);
    // Must come last: it writes to the title, arrows, view and message built above. Its
    // currentChanged is emitted before a caller can connect, so an owner has to read the starting
    // index in another way.
    showIndex(current);
}

void ImageViewerDialog::setStepTips(const QString& previous, const QString& next)
{
    m_previous->setToolTip(previous);
    m_previous->setAccessibleName(previous);
    m_next->setToolTip(next);
    m_next->setAccessibleName(next);
}

void ImageViewerDialog::setStepsStopAtEnds(bool stop)
{
    m_stopsAtEnds = stop;
    updateSteps();
}

void ImageViewerDialog::updateSteps()
{
    const bool several = m_items.size() > 1;
    // With three images and stopping on, index 0 hides the previous arrow and index 2 hides the
    // next one; when stepping wraps, both stay. A single image shows neither.
    m_previous->setVisible(several && (!m_stopsAtEnds || m_current > 0));
    m_next->setVisible(several && (!m_stopsAtEnds || m_current < int(m_items.size()) - 1));
}

void ImageViewerDialog::setFooter(std::function<QString(int index)> text)
{
    // The label is created on first use, so a viewer without a footer keeps its whole height for
    // the image.
    if (!m_footer) {
        m_footer = new QLabel(this);
        m_footer->setObjectName(QStringLiteral("imageViewerFooter"));
        m_footer->setTextFormat(Qt::PlainText);
        m_footer->setAlignment(Qt::AlignCenter);
        m_footer->setWordWrap(true);
        m_footer->setAttribute(Qt::WA_StyledBackground, true);
        m_footer->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 0.54); color: white; padding: 12px;"));
        layout()->addWidget(m_footer);
    }
    const auto update = [this, text](int index) { m_footer->setText(text(index)); };
    // The label is the connection's context, so the callback ends with it.
    connect(this, &ImageViewerDialog::currentChanged, m_footer, update);
    // Fills in the text for the image already on screen, whose currentChanged was emitted during
    // construction.
    update(m_current);
}

QWidget* ImageViewerDialog::buildHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_title = new ElidedLabel(QString(), header);
    m_title->setObjectName(QStringLiteral("imageViewerTitle"));
    row->addWidget(m_title, 1);
    m_counter = new QLabel(header);
    m_counter->setObjectName(QStringLiteral("imageViewerCounter"));
    m_counter->setProperty("textRole", QStringLiteral("muted"));
    row->addWidget(m_counter);
    // An empty row reserved between the counter and the zoom buttons, filled later by
    // addHeaderWidget().
    m_headerExtras = new QHBoxLayout;
    row->addLayout(m_headerExtras);
    auto* zoomOut = headerIcon(AppIconKind::remove, QStringLiteral("Diminuir"), "imageViewerZoomOut", header);
    // m_view does not exist yet at this point, as the header is built before the body. Capturing
    // this and reading the member on click makes that order work.
    connect(zoomOut, &QAbstractButton::clicked, this, [this] { m_view->zoomBy(1 / kZoomStep); });
    row->addWidget(zoomOut);
    m_zoomText = new QLabel(header);
    m_zoomText->setObjectName(QStringLiteral("imageViewerZoom"));
    // Reserves room for a three-digit reading, so the neighbouring buttons do not shift as the
    // percentage changes.
    m_zoomText->setMinimumWidth(m_zoomText->fontMetrics().horizontalAdvance(QStringLiteral("800 %")));
    m_zoomText->setAlignment(Qt::AlignCenter);
    row->addWidget(m_zoomText);
    auto* zoomIn = headerIcon(AppIconKind::add, QStringLiteral("Aumentar"), "imageViewerZoomIn", header);
    connect(zoomIn, &QAbstractButton::clicked, this, [this] { m_view->zoomBy(kZoomStep); });
    row->addWidget(zoomIn);
    auto* fit = makeTextButton(QStringLiteral("Ajustar"), header);
    fit->setObjectName(QStringLiteral("imageViewerFit"));
    connect(fit, &QPushButton::clicked, this, [this] { m_view->fitToView(); });
    row->addWidget(fit);
    auto* actual = makeTextButton(QStringLiteral("100 %"), header);
    actual->setObjectName(QStringLiteral("imageViewerActualSize"));
    connect(actual, &QPushButton::clicked, this, [this] { m_view->showActualSize(); });
    row->addWidget(actual);
    auto* close = headerIcon(AppIconKind::close, QStringLiteral("Fechar"), "imageViewerClose", header);
    connect(close, &QAbstractButton::clicked, this, &ImageViewerDialog::reject);
    row->addWidget(close);
    return header;
}

QWidget* ImageViewerDialog::buildBody()
{
    auto* body = new QWidget(this);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_previous = headerIcon(AppIconKind::chevronLeft, QStringLiteral("Anterior"), "imageViewerPrevious", body);
    connect(m_previous, &QAbstractButton::clicked, this, &ImageViewerDialog::showPrevious);
    row->addWidget(m_previous);
    m_stack = new QStackedWidget(body);
    m_view = new ZoomableImageView(m_stack);
    // Zooming inside the view, not just through the buttons, reaches the percentage label by this
    // signal.
    connect(m_view, &ZoomableImageView::zoomChanged, this, &ImageViewerDialog::updateHeader);
    m_stack->addWidget(m_view);
    m_message = new QLabel(m_stack);
    m_message->setObjectName(QStringLiteral("imageViewerMessage"));
    m_message->setProperty("textRole", QStringLiteral("muted"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_stack->addWidget(m_message);
    row->addWidget(m_stack, 1);
    m_next = headerIcon(AppIconKind::chevronRight, QStringLiteral("Próxima"), "imageViewerNext", body);
    connect(m_next, &QAbstractButton::clicked, this, &ImageViewerDialog::showNext);
    row->addWidget(m_next);
    // Needs both arrows, so it runs after m_next has been created.
    updateSteps();
    return body;
}

void ImageViewerDialog::addKeys()
{
    const auto bind = [this](const QKeySequence& keys, auto run) {
        auto* shortcut = new QShortcut(keys, this);
        // The keys work while the focus is on the dialog or any control in it, and stay out of
        // other windows.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, run);
    };
    bind(QKeySequence(Qt::Key_Right), [this] { showNext(); });
    bind(QKeySequence(Qt::Key_Left), [this] { showPrevious(); });
    bind(QKeySequence(Qt::Key_Plus), [this] { m_view->zoomBy(kZoomStep); });
    // On many keyboards plus is typed with Shift on the equals key, so the unshifted key zooms in
    // as well.
    bind(QKeySequence(Qt::Key_Equal), [this] { m_view->zoomBy(kZoomStep); });
    bind(QKeySequence(Qt::Key_Minus), [this] { m_view->zoomBy(1 / kZoomStep); });
    bind(QKeySequence(Qt::Key_0), [this] { m_view->fitToView(); });
    bind(QKeySequence(Qt::Key_1), [this] { m_view->showActualSize(); });
}

void ImageViewerDialog::addHeaderWidget(QWidget* widget) { m_headerExtras->addWidget(widget); }

void ImageViewerDialog::addFooterActions(const QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    for (QPushButton* button : buttons)
        row->addWidget(button);
    // The cast relies on the constructor installing a QVBoxLayout on the dialog; a different outer
    // layout would break it. Each call adds another row at the bottom.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void ImageViewerDialog::showIndex(int index)
{
    // With no items m_current is left alone and no signal is emitted, since no index would be
    // valid.
    if (m_items.isEmpty()) {
        showMessage(QStringLiteral("Nenhuma imagem para mostrar."));
        return;
    }
    const int shown = std::clamp(index, 0, int(m_items.size()) - 1);
    // At an end a step changes nothing.
    if (shown == m_current && m_stopsAtEnds && index != shown)
        return;
    m_current = shown;
    // The arrows and the image are brought up to date before the signal, so a slot sees the viewer
    // in its new state.
    updateSteps();
    loadCurrent();
    Q_EMIT currentChanged(m_current);
}

// Stepping wraps around unless told to stop at the ends, so the keys never stop at an end by default.
void ImageViewerDialog::showNext()
{
    if (m_stopsAtEnds)
        showIndex(m_current + 1);
    else if (m_items.size() > 1)
        showIndex((m_current + 1) % int(m_items.size()));
}

void ImageViewerDialog::showPrevious()
{
    if (m_stopsAtEnds)
        showIndex(m_current - 1);
    else if (m_items.size() > 1)
        showIndex((m_current + int(m_items.size()) - 1) % int(m_items.size()));
}

bool ImageViewerDialog::showsImage() const { return m_stack->currentWidget() == m_view && m_view->hasImage(); }

void ImageViewerDialog::loadCurrent()
{
    const ImageViewerItem& item = m_items.at(m_current);
    // Forgets the request of the image being left, so its late answer is ignored by
    // onRemoteReady().
    m_waitingFor.clear();
    // Bytes held by the item take precedence over its address and need no cache. If they do not
    // decode, the failure text appears and the address is not tried.
    if (!item.bytes.isEmpty()) {
        showLoaded(QImage::fromData(item.bytes));
        return;
    }
    const std::optional<QUrl> url = viewableImageUrl(item.url);
    NetworkImageCache* cache = currentImageCache();
    // An address that may not be fetched and a missing cache both end in the failure text instead
    // of a loading message that would stay forever.
    if (!url || !cache) {
        showLoaded(QImage());
        return;
    }
    if (const std::optional<QImage> known = cache->imageFor(*url)) {
        showLoaded(*known);
        return;
    }
    // Recorded before the request, so even an answer that arrives during request() is recognised.
    m_waitingFor = *url;
    showMessage(QStringLiteral("Carregando imagem…"));
    cache->request(*url);
}

void ImageViewerDialog::onRemoteReady(const QUrl& url)
{
    // Only the image still shown counts: a late answer for one stepped past changes nothing here.
    if (url != m_waitingFor)
        return;
    m_waitingFor.clear();
    const std::optional<QImage> image = currentImageCache()->imageFor(url);
    // An answer with no image in the cache means the load failed; the null image makes
    // showLoaded() display the failure text.
    showLoaded(image.value_or(QImage()));
}

void ImageViewerDialog::showLoaded(const QImage& image)
{
    if (image.isNull()) {
        // Drops the previous picture, so the view does not keep an image that no longer belongs to
        // the current item.
        m_view->setImage(QImage());
        showMessage(m_failureText);
        return;
    }
    m_view->setImage(image);
    m_stack->setCurrentWidget(m_view);
    updateHeader();
}

void ImageViewerDialog::setFailureText(const QString& text)
{
    // The new text replaces the message just when a failure is on screen, not while an image is
    // loading. This has to be worked out before m_failureText changes, because the comparison
    // needs the old text.
    const bool failedShown
        = m_waitingFor.isEmpty() && m_stack->currentWidget() == m_message && m_message->text() == m_failureText;
    m_failureText = text;
    if (failedShown)
        showMessage(text);
}

void ImageViewerDialog::showMessage(const QString& text)
{
    m_message->setText(text);
    m_stack->setCurrentWidget(m_message);
    // Leaving the image page makes showsImage() false, so this refresh also blanks the zoom
    // percentage.
    updateHeader();
}

void ImageViewerDialog::updateHeader()
{
    const QString title = m_items.isEmpty() ? QString() : m_items.at(m_current).title;
    m_title->setText(title.isEmpty() ? QStringLiteral("Imagem") : title);
    m_counter->setVisible(m_items.size() > 1);
    // Indexes start at 0 but are shown from 1: index 0 of 5 reads "1 / 5".
    m_counter->setText(QStringLiteral("%1 / %2").arg(m_current + 1).arg(m_items.size()));
    // The factor is rounded to a whole percentage, so 0.333 reads "33 %".
    m_zoomText->setText(showsImage() ? QStringLiteral("%1 %").arg(qRound(m_view->zoom() * 100)) : QString());
}

ImageViewerDialog* showImageViewer(QWidget* context, QList<ImageViewerItem> items, int current)
{
    auto* dialog = new ImageViewerDialog(context, std::move(items), current);
    // The dialog deletes itself when closed, so a caller that keeps the returned pointer must
    // guard it, for example with a QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, which lets the caller still add a footer, tips or header widgets to
    // the returned dialog.
    dialog->open();
    return dialog;
}

} // namespace oravela

#include "moc_image_viewer_dialog.cpp"
