/*
 * Draws a card with the controller's plain text, or the placeholder when that text is blank, and
 * emits activated on a click or a key. A document change marks the card stale; the text is read
 * from the controller at once if the card is visible, otherwise when it is shown or asked for its
 * texts. A fade covers the bottom of the text label while the wrapped text needs more height than
 * the label has. Its place is worked out again after a text update, a show and a resize.
 */
#include "core/widgets/rich_text/rich_text_compact_preview.h"

#include "core/rich_text/rich_text_content.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int kFadeHeight = 32;

// From clear to the card's own background, over the last lines shown.
class CompactPreviewFade : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor background = parentWidget()->palette().window().color();
        QLinearGradient gradient(0, 0, 0, height());
        // The same colour at alpha 0, so only the opacity changes from top to bottom.
        QColor clear = background;
        clear.setAlpha(0);
        gradient.setColorAt(0, clear);
        gradient.setColorAt(1, background);
        painter.fillRect(rect(), gradient);
    }
};

} // namespace

RichTextCompactPreview::RichTextCompactPreview(
    RichTextController* controller, const QString& placeholder, QWidget* parent)
    : QFrame(parent)
    , m_controller(controller)
    , m_placeholder(placeholder)
    , m_action(new ElidedLabel(QString(), this))
    , m_text(new QLabel(this))
    , m_fade(new CompactPreviewFade(this))
{
    setObjectName(QStringLiteral("richTextCompactPreview"));
    setFrameShape(QFrame::StyledPanel);
    setClickable(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    auto* pen = new QLabel(this);
    pen->setPixmap(iconPixmap(u"edit", palette().text().color(), 18));
    head->addWidget(pen);
    // An explicit minimum lets the layout squeeze the label below the width of its text.
    m_action->setMinimumWidth(1);
    head->addWidget(m_action, 1);
    column->addLayout(head);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text is the user's own: left to guess the format, QLabel would render what looks like
    // markup.
    m_text->setTextFormat(Qt::PlainText);
    column->addWidget(m_text, 1);
    // A click on the faded strip must still count as a click on the card.
    m_fade->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade->hide();
    if (m_controller)
        connect(m_controller, &RichTextController::documentChanged, this, &RichTextCompactPreview::refresh);
    refresh();
}

QString RichTextCompactPreview::actionText() const
{
    bringUpToDate();
    return m_action->text();
}

QString RichTextCompactPreview::shownText() const
{
    bringUpToDate();
    return m_text->text();
}

void RichTextCompactPreview::refresh()
{
    m_stale = true;
    if (isVisible())
        bringUpToDate();
}

void RichTextCompactPreview::showEvent(QShowEvent* event)
{
    bringUpToDate();
    QFrame::showEvent(event);
    // Needed besides bringUpToDate, which returns early when nothing is stale, and the label's
    // geometry may have changed meanwhile.
    placeFade();
}

void RichTextCompactPreview::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeFade();
}

// Compares the height the text needs at the label's width with the height it has. QRect::bottom()
// is the last row inside, hence the + 1: a label at top 10 with height 100 has bottom 109, so the
// strip starts at 78 and ends on row 109.
void RichTextCompactPreview::placeFade() const
{
    const QRect text = m_text->geometry();
    const bool overflows = text.width() > 0 && m_text->heightForWidth(text.width()) > text.height();
    m_fade->setVisible(overflows);
    if (!overflows)
        return;
    m_fade->setGeometry(text.left(), text.bottom() + 1 - kFadeHeight, text.width(), kFadeHeight);
    m_fade->raise();
}

void RichTextCompactPreview::bringUpToDate() const
{
    if (!m_stale)
        return;
    m_stale = false;
    const QString text = m_controller ? RichTextContent::plainTextFromController(*m_controller).trimmed() : QString();
    m_action->setText(text.isEmpty() ? QStringLiteral("Toque para escrever") : QStringLiteral("Toque para editar"));
    m_text->setText(text.isEmpty() ? m_placeholder : text);
    placeFade();
    // An empty role equals the string of a property never set, so the test below also asks whether
    // the property is valid; the first update therefore always sets it.
    const QString role = text.isEmpty() ? QStringLiteral("muted") : QString();
    // Polishing again works out the label's whole style: only when its role changed.
    if (m_text->property("textRole").toString() == role && m_text->property("textRole").isValid())
        return;
    // A changed property alone does not restyle a widget already polished.
    m_text->setProperty("textRole", role);
    m_text->style()->unpolish(m_text);
    m_text->style()->polish(m_text);
}

// Reached from the keyboard too: on a compact window the card is the only way into the text.
void RichTextCompactPreview::setClickable(bool clickable)
{
    m_clickable = clickable;
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    if (clickable)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void RichTextCompactPreview::keyPressEvent(QKeyEvent* event)
{
    // Enter on the number pad carries the keypad modifier, so that one is let through; Ctrl+Enter
    // or Shift+Space goes to the base class.
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (!m_clickable || !press || event->modifiers() & ~Qt::KeypadModifier) {
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT activated();
}

void RichTextCompactPreview::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // A press dragged off the card and released outside it is no click.
    if (m_clickable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT activated();
}

} // namespace oravela

#include "moc_rich_text_compact_preview.cpp"
