/*
 * Shows a page for annotating an image and returns the strokes with a rendered PNG. The canvas
 * alone holds the tool, colour and strokes; toolbar clicks change the canvas, and renderState()
 * then restyles the buttons from it. Finishing renders the canvas, stores the result in a slot
 * shared with the opening coroutine and closes with true, and the coroutine reads the slot only
 * after such a close. While finishing runs, closing, undoing and clearing are blocked.
 */
#include "features/tasks/widgets/screenshot_annotator_page.h"

#include "core/device/screen_capture.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/tasks/widgets/anno_text_prompt.h"
#include "features/tasks/widgets/annotation_canvas.h"

#include <QBuffer>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int canvasMargin = 12;
constexpr int swatchSize = 28;

// Both makeToolbar() and renderState() walk the table of these entries, so each tool listed there
// gets a button before its state is rendered.
struct ToolLook
{
    AnnoTool tool;
    const char* tooltip;
    const char* icon;
};

constexpr ToolLook toolLooks[] = { { AnnoTool::pen, "Caneta", "edit" }, { AnnoTool::rect, "Retângulo", "crop_square" },
    { AnnoTool::arrow, "Seta", "north_east" }, { AnnoTool::text, "Texto", "title" } };

QFrame* barDivider()
{
    auto* line = new QFrame;
    line->setFixedSize(1, 28);
    line->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.24);"));
    return line;
}

// The border lies outside the style sheet's width, so it is subtracted to keep the swatch at 28
// pixels: 28 - 2 x 3 = 22 when selected, 28 - 2 x 1 = 26 otherwise. A radius of 14, half the size,
// makes it a circle.
QString swatchStyle(quint32 color, bool selected)
{
    return QStringLiteral("QPushButton { background: %1; border-radius: %2px; border: %3px solid %4; padding: 0; "
                          "min-width: %5px; max-width: %5px; min-height: %5px; max-height: %5px; }")
        .arg(QColor::fromRgba(color).name(QColor::HexArgb))
        .arg(swatchSize / 2)
        .arg(selected ? 3 : 1)
        .arg(selected ? QStringLiteral("white") : QStringLiteral("rgba(255,255,255,0.3)"))
        .arg(swatchSize - 2 * (selected ? 3 : 1));
}

// The application's window, also when the page opens from a dialog ("Editar desenho"): the page covers it.
QWidget* applicationWindowOf(QWidget* context)
{
    QWidget* window = context ? context->window() : nullptr;
    // Climbs from dialog to parent window, so a page opened from a dialog over another dialog
    // takes two steps to reach the main window. A dialog without a parent ends the climb and is
    // returned itself.
    while (window && qobject_cast<QDialog*>(window) && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

} // namespace

ScreenshotAnnotatorPage::ScreenshotAnnotatorPage(
    QWidget* context, QImage image, QList<Stroke> strokes, std::shared_ptr<std::optional<AnnotationResult>> outcome)
    : AppDialog(dialogParentFor(context))
    , m_image(image)
    , m_outcome(std::move(outcome))
    , m_body(new QWidget(this))
    , m_canvas(new AnnotationCanvas(std::move(image), std::move(strokes), m_body))
{
    setObjectName(QStringLiteral("screenshotAnnotator"));
    setWindowTitle(QStringLiteral("Anotar captura"));
    setStyleSheet(QStringLiteral("#screenshotAnnotator, #annotatorBody { background: black; }"));
    if (QWidget* covered = applicationWindowOf(context))
        resize(covered->size());
    m_body->setObjectName(QStringLiteral("annotatorBody"));
    // The canvas is in no layout; the body's resize events, seen through this filter, are what
    // position it. Installing the filter before the layout is built lets it see the first sizing
    // too.
    m_body->installEventFilter(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeTitleBar());
    column->addWidget(m_body, 1);
    column->addWidget(makeToolbar());
    connect(m_canvas, &AnnotationCanvas::strokesChanged, this, &ScreenshotAnnotatorPage::renderState);
    connect(m_canvas, &AnnotationCanvas::textRequested, this, [this](QPointF at) { askText(at); });
    // Has to follow makeTitleBar() and makeToolbar(), since it uses the buttons they create.
    renderState();
}

QWidget* ScreenshotAnnotatorPage::makeTitleBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("annotatorTitleBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#annotatorTitleBar { background: black; } QLabel { color: white; }"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 16, 8);
    m_close = new AppIconButton(AppIconKind::close, QStringLiteral("Cancelar"), bar);
    m_close->setObjectName(QStringLiteral("annotatorCancel"));
    m_close->setIconColor(Qt::white);
    // reject() is virtual, so this connection reaches the page's own override and its check for a
    // running finish.
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    auto* title = new QLabel(QStringLiteral("Anotar captura"));
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    m_finish = makeFilledButton(QStringLiteral("Concluir"));
    m_finish->setObjectName(QStringLiteral("annotatorFinish"));
    m_finish->setIcon(themedIcon(u"check", Qt::white));
    // Otherwise QDialog could treat this as its default button, and Enter would finish the
    // drawing.
    m_finish->setAutoDefault(false);
    connect(m_finish, &QPushButton::clicked, this, &ScreenshotAnnotatorPage::finish);
    m_finishBusy = new BusyButtonIcon(m_finish, Qt::white);
    row->addWidget(m_close);
    row->addWidget(title, 1);
    row->addWidget(m_finish);
    return bar;
}

QWidget* ScreenshotAnnotatorPage::makeToolbar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("annotatorToolbar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#annotatorToolbar { background: #1A1A1A; }"));
    // Centred, and wrapped onto more lines in a narrow window.
    auto* row = new FlowLayout(bar, 8, 8, Qt::AlignHCenter);
    row->setContentsMargins(12, 8, 12, 8);
    for (const ToolLook& look : toolLooks) {
        auto* button = new QPushButton;
        button->setObjectName(QStringLiteral("annoTool_") + annoToolName(look.tool));
        // The tooltips contain accented letters and are read as UTF-8, while the icon names are
        // plain Latin-1.
        button->setToolTip(QString::fromUtf8(look.tooltip));
        button->setProperty("annoIcon", QString::fromLatin1(look.icon));
        button->setFixedSize(40, 40);
        button->setIconSize(QSize(22, 22));
        connect(button, &QPushButton::clicked, this, [this, tool = look.tool] { chooseTool(tool); });
        // Keyed by the tool's number, which renderState() uses to find the button again.
        m_tools.insert(int(look.tool), button);
        row->addWidget(button);
    }
    row->addWidget(barDivider());
    for (const quint32 color : annoColors()) {
        auto* swatch = new QPushButton;
        // The colour is written as eight hexadecimal digits padded with zeros: 0xff8800 gives
        // annoColor_00ff8800.
        swatch->setObjectName(QStringLiteral("annoColor_%1").arg(color, 8, 16, QLatin1Char('0')));
        swatch->setFixedSize(swatchSize, swatchSize);
        // The colour is captured by value because the loop variable no longer exists when the
        // click arrives.
        connect(swatch, &QPushButton::clicked, this, [this, color] { chooseColor(color); });
        m_colors.insert(color, swatch);
        row->addWidget(swatch);
    }
    row->addWidget(barDivider());
    m_undo = makeTextButton(QStringLiteral("Desfazer"));
    m_clear = makeTextButton(QStringLiteral("Limpar"));
    for (QPushButton* button : { m_undo, m_clear }) {
        button->setStyleSheet(QStringLiteral("QPushButton { color: white; } QPushButton:disabled { color: gray; }"));
        row->addWidget(button);
    }
    // Undo and clear go straight to the canvas; its strokesChanged signal then leads back to
    // renderState(), which disables both buttons once no stroke is left.
    connect(m_undo, &QPushButton::clicked, m_canvas, &AnnotationCanvas::undo);
    connect(m_clear, &QPushButton::clicked, m_canvas, &AnnotationCanvas::clear);
    return bar;
}

bool ScreenshotAnnotatorPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_body && event->type() == QEvent::Resize)
        placeCanvas();
    // The resize is only observed, not consumed, so the body still handles it as usual.
    return AppDialog::eventFilter(watched, event);
}

// Escape in a QDialog also ends in reject(), so disabling the close button alone would not keep
// the page open during a finish.
void ScreenshotAnnotatorPage::reject()
{
    // A running finish ends the page itself.
    if (!m_saving)
        AppDialog::reject();
}

void ScreenshotAnnotatorPage::placeCanvas()
{
    const QRectF room = QRectF(m_body->rect()).adjusted(canvasMargin, canvasMargin, -canvasMargin, -canvasMargin);
    // A body 24 pixels or less in either direction leaves no room after the margins, and a null
    // image has no proportions to keep. The canvas then takes whatever room there is, and finish()
    // reports a failure if that is empty.
    if (room.isEmpty() || m_image.isNull() || m_image.height() == 0) {
        m_canvas->setGeometry(room.toRect());
        return;
    }
    // Fits the whole image into the room and centres it, enlarging small images as well. With a
    // body of 1024 by 624 the room is 1000 by 600; an image of 1600 by 1200 logical pixels is
    // scaled by 0.5, the smaller of 0.625 and 0.5, to 800 by 600 and placed at (112,12).
    const QSizeF shown = (m_image.deviceIndependentSize()).scaled(room.size(), Qt::KeepAspectRatio);
    const QPointF corner = room.center() - QPointF(shown.width() / 2, shown.height() / 2);
    m_canvas->setGeometry(QRectF(corner, shown).toRect());
}

void ScreenshotAnnotatorPage::chooseTool(AnnoTool tool)
{
    m_canvas->setTool(tool);
    // Setting the tool emits no signal, so the buttons have to be refreshed here; chooseColor()
    // does the same.
    renderState();
}

void ScreenshotAnnotatorPage::chooseColor(quint32 color)
{
    m_canvas->setColor(color);
    renderState();
}

// Derives the look of the buttons from the canvas and m_saving alone, so it can be called after
// any change and as often as needed.
void ScreenshotAnnotatorPage::renderState()
{
    for (const ToolLook& look : toolLooks) {
        QPushButton* button = m_tools.value(int(look.tool));
        const bool chosen = m_canvas->tool() == look.tool;
        button->setChecked(chosen);
        button->setIcon(themedIcon(QString::fromLatin1(look.icon), chosen ? Qt::black : Qt::white));
        const QString fixed = QStringLiteral("padding: 0; min-width: 40px; max-width: 40px; min-height: 40px; "
                                             "max-height: 40px; border: none; border-radius: 8px;");
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; %2 }")
                                  .arg(chosen ? QStringLiteral("white") : QStringLiteral("transparent"), fixed));
    }
    for (auto it = m_colors.cbegin(); it != m_colors.cend(); ++it)
        it.value()->setStyleSheet(swatchStyle(it.key(), it.key() == m_canvas->color()));
    const bool marked = !m_canvas->strokes().isEmpty();
    m_undo->setEnabled(marked && !m_saving);
    m_clear->setEnabled(marked && !m_saving);
}

void ScreenshotAnnotatorPage::setSaving(bool saving)
{
    // Set before renderState() runs, because that reads it to decide whether undo and clear are
    // enabled.
    m_saving = saving;
    m_finish->setEnabled(!saving);
    m_close->setEnabled(!saving);
    m_finishBusy->setBusy(saving);
    renderState();
}

// Encodes the canvas, image and marks together, as PNG bytes. An empty array stands for a failure
// to render or to encode, and finish() checks for it.
QByteArray ScreenshotAnnotatorPage::renderCanvas(qreal ratio) const
{
    const std::optional<QImage> rendered = ScreenCapture::render(m_canvas, ratio);
    if (!rendered || rendered->isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!rendered->save(&buffer, "PNG"))
        return {};
    return bytes;
}

// The result holds the unmarked image beside the strokes and the PNG, so the page can be opened
// again on the first two with every mark still editable. The work waits for a timer, and m_saving
// keeps a second click from starting it again in the meantime.
void ScreenshotAnnotatorPage::finish()
{
    if (m_saving)
        return;
    setSaving(true);
    // The spinner shows before the canvas is rendered and encoded.
    QTimer::singleShot(0, this, [this] {
        // Returned in logical pixels, the unit of the stroke positions, whatever ratio the PNG is
        // rendered at.
        const QSizeF canvasSize = m_canvas->size();
        const QByteArray png = canvasSize.isEmpty()
            ? QByteArray()
            : renderCanvas(ScreenCapture::captureRatio(window()->devicePixelRatioF()));
        if (png.isEmpty()) {
            // The strokes are untouched by a failure, so unlocking the page lets the user try
            // again or cancel.
            setSaving(false);
            AppNotice::show(this, QStringLiteral("Não foi possível salvar o desenho."));
            return;
        }
        *m_outcome = AnnotationResult { m_image, m_canvas->strokes(), png, canvasSize };
        // The lock is lifted so that reject() no longer holds the page back while it closes. The
        // outcome is already stored by then, as the waiting coroutine reads it after the close.
        m_saving = false;
        closeWith(true);
    });
}

// Takes the position by value because it is needed after the wait, when the signal's argument may
// be gone.
QCoro::Task<> ScreenshotAnnotatorPage::askText(QPointF at)
{
    QPointer self(this);
    QCoro::Task<std::optional<QString>> asking = AnnoTextPrompt::ask(this);
    const std::optional<QString> text = co_await std::move(asking);
    // The page may have been destroyed while the prompt was open, so self is checked before the
    // canvas is touched. A blank text gets past this check and is ignored by addText().
    if (!self || !text)
        co_return;
    m_canvas->addText(at, *text);
}

QCoro::Task<std::optional<AnnotationResult>> showScreenshotAnnotator(
    QWidget* context, QImage image, std::optional<QList<Stroke>> initialStrokes)
{
    // The page draws on copies: Stroke is a value, so the caller's list stays as it was.
    QList<Stroke> strokes = initialStrokes.value_or(QList<Stroke>());
    // The page and this coroutine share ownership of the slot, so the result can be read even if
    // the page is already deleted. The dialog's own answer carries only whether it was finished.
    auto outcome = std::make_shared<std::optional<AnnotationResult>>();
    auto* page = new ScreenshotAnnotatorPage(context, std::move(image), std::move(strokes), outcome);
    const std::optional<QVariant> closed = co_await runAppDialog(page, ScreenshotAnnotatorPage::dialogKey);
    // A cancelled page leaves no true answer and gives no result, which callers can take as
    // leaving their earlier drawing as it was.
    if (!closed || !closed->toBool())
        co_return std::nullopt;
    co_return *outcome;
}

} // namespace oravela

#include "moc_screenshot_annotator_page.cpp"
